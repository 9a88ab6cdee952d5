#pragma once
// GridContainer: children in rows of `columns` cells, row by row. A column is as wide as its
// widest child and a row as tall as its tallest; columns (rows) holding a child that expands
// horizontally (vertically) share the free space. In RTL the first column is the rightmost.
#include "engine/ui/container.h"

namespace zk::engine {

class GridContainer : public Container {
public:
    explicit GridContainer(std::string name = "GridContainer") : Container(std::move(name)) {}
    int columns() const { return _columns; }
    void set_columns(int n);  ///< at least 1; re-sorts at once
    glm::vec2 get_minimum_size() const override;
    const char* theme_type() const override { return "GridContainer"; }

protected:
    void _sort() override;

private:
    void measure(std::vector<float>& cols, std::vector<float>& rows, std::vector<bool>& xcol, std::vector<bool>& xrow) const;
    int _columns = 1;
};

}  // namespace zk::engine
