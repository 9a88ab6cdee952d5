#pragma once
// Model files of the game package: glTF 2.0 binaries (.glb).
//
// - ModelData: what a file holds, decoded on any thread (no GPU objects): a tree of named nodes
//   with their transforms, meshes (positions, normals, uvs, tangents when present, indices) and
//   standard materials by name (base colour, metallic, roughness, emissive, base-colour image).
// - ModelScene: the same tree with meshes and materials made from it, on the main thread; every
//   user of a file shares one scene and takes its meshes by node name.
// - Models: the package's model files, loaded once (at once or on the background loader) and
//   kept for the program.
//
// Every count, range and size a file gives is checked before it is read; a file that breaks one
// is refused as a whole with one log line naming the file and the reason. Files are
// self-contained: references to other files are refused.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/gfx/image.h"
#include "engine/gfx/mesh.h"
#include "engine/res/background_loader.h"

namespace zk::engine {

class Material;

struct ModelLimits {
    static constexpr size_t FILE_BYTES = 64u << 20;  // a whole file
    static constexpr size_t VERTICES = 1u << 20;     // per primitive
    static constexpr size_t INDICES = 3u << 20;      // per primitive
    static constexpr size_t NODES = 4096;
    static constexpr size_t DEPTH = 64;              // node tree depth
    static constexpr int IMAGE_SIDE = 4096;          // texels per side
};

struct ModelData {
    struct Material {
        std::string name;
        glm::vec4 base_color{1.0f};  // sRGB, as the game's materials take it
        float metallic = 1.0f, roughness = 1.0f;
        glm::vec3 emissive{0.0f};    // sRGB
        int image = -1;              // base-colour image, index into images
    };
    struct Primitive {
        MeshData data;  // clockwise fronts, as the game's meshes are
        int material = -1;
    };
    struct Mesh {
        std::string name;
        std::vector<Primitive> primitives;
    };
    struct Node {
        std::string name;
        glm::mat4 local{1.0f};
        int mesh = -1;
        bool wheel = false;  // a vehicle-wheel node (extras "wheel"): its mesh sits in a child
        std::vector<int> children;
    };
    std::vector<Node> nodes;
    std::vector<int> roots;  // the scene's top nodes
    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    std::vector<Image> images;

    // Decodes a .glb held in memory; nullopt with the reason in why.
    static std::optional<ModelData> read_glb(const uint8_t* bytes, size_t size, std::string* why);
    // Reads and decodes a file (at most FILE_BYTES).
    static std::optional<ModelData> read_file(const std::string& path, std::string* why);
};

struct ModelScene {
    struct Node {
        std::string name;
        bool wheel = false;
        std::shared_ptr<engine::Mesh> mesh;
        std::vector<Node> children;
        glm::mat4 local{1.0f};
        const Node* find(const std::string& n) const;  // depth first, this node included
    };
    Node root;  // unnamed; the file's top nodes are its children
    std::map<const Material*, std::string> material_names;

    // Meshes, materials and textures for the data's tree (main thread: textures are made here).
    static std::shared_ptr<ModelScene> from(const ModelData& data);
};

class Models {
public:
    // The scene of a package file, loaded at once on first need and kept; nullptr (one log line
    // for the file) when it is missing or refused.
    static std::shared_ptr<const ModelScene> get(const std::string& rel);
    // The scene when it is already known; nullptr otherwise (never loads).
    static std::shared_ptr<const ModelScene> cached(const std::string& rel);

    // Background loading: request() queues the file on the model loader unless it is known,
    // queued or absent from the package; poll() never waits and takes a finished load over
    // (its meshes made on the calling thread, the main one).
    static void request(const std::string& rel);
    static LoadStatus status(const std::string& rel, float* progress = nullptr);
    static std::shared_ptr<const ModelScene> poll(const std::string& rel);
    // Blocks until the file's load is no longer queued or running (tests, warm starts).
    static void wait(const std::string& rel);

    // Decodes to std::any holding std::shared_ptr<const ModelData>; a refused file throws its
    // reason, which the loader logs with the file's name.
    static BackgroundLoader::Decoder decoder();
    // Forgets every known scene and failure (tests).
    static void clear();
};

}  // namespace zk::engine
