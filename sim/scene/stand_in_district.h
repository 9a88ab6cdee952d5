#pragma once
// Fallback drawing of the battle's district until the district builder exists: the ground over
// the camera limits, the streets as darker tiles, every blocking box of the layout as a lit box
// of its kit piece's height, and the three key sites as discs coloured by their capture
// progress. It also lights the view when nothing else has (a sun and a plain sky). Each building
// is an instance of its own listed in the district's cut boxes, so the district's cutaway can
// hide the ones between the camera and its target.
#include <memory>
#include <vector>

#include "engine/scene/node.h"
#include "sim/site.h"

namespace zk::engine {
struct MeshInstance;
class UnshadedMaterial;
class RenderWorld;
struct DirectionalLight;
struct Environment;
}  // namespace zk::engine

namespace zk {

class District;

class StandInDistrict : public engine::Node {
public:
    // Instances join this world while the node is in the tree (the main 3D view's by default).
    // sites_only: the district is drawn elsewhere; only the site discs are added (node "SiteDiscs").
    explicit StandInDistrict(District& district, engine::RenderWorld* world = nullptr, bool sites_only = false);
    ~StandInDistrict() override;

    // Disc colours follow each site's progress; sites not in play are hidden.
    void update_sites(const std::vector<Site>& sites);
    // The effects layer draws the site rings: the discs step aside.
    void hide_sites();

    // Shows every building again except those the district's cutaway hides now.
    void apply_cut(const std::vector<int>& hidden_bids);

    int box_count() const { return _boxes; }
    int hidden_count() const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void build(District& d);
    void build_sites(const District& d);

    engine::RenderWorld* _world;
    std::vector<std::shared_ptr<engine::MeshInstance>> _meshes;  // ground, streets, boxes
    std::vector<std::shared_ptr<engine::MeshInstance>> _buildings;  // building id - 1
    std::vector<std::shared_ptr<engine::MeshInstance>> _sites;
    std::vector<std::shared_ptr<engine::UnshadedMaterial>> _site_mats;
    std::shared_ptr<engine::DirectionalLight> _sun;    // ours, when the view had none
    std::shared_ptr<engine::Environment> _env;
    int _boxes = 0;
    bool _sites_only = false;
};

}  // namespace zk
