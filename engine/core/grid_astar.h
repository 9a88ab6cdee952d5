#pragma once
// A* over a rectangular grid of cells with solid flags and per-cell weights.
// - 8-connected; a diagonal step needs both orthogonal side cells free (no corner cutting).
// - Step cost: 1 or sqrt(2), times the weight of the cell entered; octile estimate.
// - Solid and off-grid cells are never entered; the start and goal cells are both in the path.
// - When the goal cannot be reached the path ends at the reachable cell closest to it (octile
//   distance; ties go to the lower cell index).
// - Connected regions (same connectivity) are labelled by label_regions(), so callers that would
//   throw a partial path away can learn "unreachable" without searching; with the labels valid
//   a search toward an unreachable goal stops at that closest cell instead of closing the region.
// Searches allocate nothing once the grid is set up: the arrays are reused, stamped per search.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zk::engine {

class GridAStar {
public:
    void setup(int w, int h);  // every cell free, weight 1
    int width() const { return _w; }
    int height() const { return _h; }
    int index(int k, int j) const { return j * _w + k; }

    void clear();  // every cell free, weight 1
    // Setting a cell to what it already is changes nothing (the tables stay valid).
    void set_solid(int i, bool solid) {
        const uint8_t v = solid ? 1 : 0;
        if (_solid[static_cast<size_t>(i)] == v) return;
        _solid[static_cast<size_t>(i)] = v;
        _regions_valid = false;
        mark_changed(i);
    }
    bool is_solid(int i) const { return _solid[static_cast<size_t>(i)] != 0; }
    void set_weight(int i, float w);
    float weight(int i) const { return _weight[static_cast<size_t>(i)]; }

    // Labels the connected regions of free cells; solid cells get -1.
    void label_regions();
    int region(int i) const {
        const int run = _run_of[static_cast<size_t>(i)];
        return run < 0 ? -1 : _run_label[static_cast<size_t>(run)];
    }
    // The label of the region with the most cells (the lower label on a tie), -1 when every cell
    // is solid; valid after label_regions like the labels.
    int largest_region() const;
    // Both cells free and in one region; only valid after label_regions since the last change.
    bool connected(int a, int b) const;

    // Labels the regions and brings the jump-point table up to date now, so that the first
    // search after a change of the grid does not pay for them. Only the rows and columns around
    // the cells changed since the table was built are swept again.
    void prepare();

    // Cell path from start to goal inclusive into out (cleared first). Returns false with an
    // empty path when the start is solid or off the grid. partial is set when the path ends short
    // of the goal (only possible with allow_partial; without it a short path is returned empty).
    bool search(int start, int goal, std::vector<int>& out, bool allow_partial, bool* partial = nullptr);

    // On a grid of unit weights, a goal known to be reachable is searched by jump points (same
    // path cost as the plain search, far fewer nodes); tests switch it off to compare.
    bool use_jump_points = true;

    // Costs are whole numbers of 1/1000 cell, so equal paths tie exactly.
    static constexpr int32_t STEP = 1000;
    static constexpr int32_t DIAG = 1414;
    struct HeapItem {
        int32_t f;
        int32_t g;
        int cell;
    };

private:
    int32_t estimate(int a, int b) const;
    bool free_at(int k, int j) const {
        return k >= 0 && j >= 0 && k < _w && j < _h && !_solid[static_cast<size_t>(j * _w + k)];
    }
    // stop: a cell known to end the partial path; the search ends once it is closed.
    bool plain_search(int start, int goal, std::vector<int>& out, bool allow_partial, bool* partial, int stop = -1);
    int closest_in_region(int start, int goal) const;  // of the start's region, as the search picks
    bool jump_search(int start, int goal, std::vector<int>& out);
    int jump_straight(int k, int j, int dk, int dj, int goal) const;
    void refresh_jump_table();  // built whole the first time, then updated
    void build_jump_table();    // whole table
    void update_jump_table();   // the rows and columns around the changed cells
    void sweep_rows(int j0, int j1);
    void sweep_columns(int k0, int k1);
    void mark_changed(int i);
    int jump_diagonal(int k, int j, int dk, int dj, int goal) const;
    void open_node(int c, int32_t g, int parent, int goal);
    int pop_open();                                      // next unclosed cell, -1 when none
    void relax(int c, int32_t g, int parent, int goal);  // opens c when g improves on it
    void heap_push(HeapItem it);
    HeapItem heap_pop();

    int _w = 0, _h = 0;
    std::vector<uint8_t> _solid;
    std::vector<float> _weight;
    std::vector<int32_t> _cost_s, _cost_d;  // cost of entering a cell straight and diagonally
    int _heavy = 0;                          // cells whose weight is not 1
    bool _regions_valid = false;
    // Per direction (+x, -x, +z, -z) and cell: steps to where a straight scan from that cell
    // stops, times two, plus 1 when it stops at a turning cell rather than at a wall or the edge.
    std::vector<int32_t> _jump[4];
    bool _jump_valid = false;
    // Rows and columns holding cells changed since the table was swept
    std::vector<uint8_t> _row_changed, _col_changed;
    bool _changed = false;
    std::vector<uint8_t> _pad;  // free flags with a solid border, for sweeping the jump table
    std::vector<int> _run_of;  // the run of each cell, -1 when solid
    // Per-search state, valid where _stamp equals _search_id.
    std::vector<uint32_t> _stamp;
    std::vector<uint8_t> _closed;
    std::vector<int32_t> _g;
    std::vector<int> _parent;
    std::vector<HeapItem> _heap;
    std::vector<int> _region_size;          // cells per region label
    // Runs of free cells in a row: parent while labelling, then region label, first and last column
    std::vector<int> _run_parent, _run_label, _run_k0, _run_k1;
    uint32_t _search_id = 0;
};

}  // namespace zk::engine
