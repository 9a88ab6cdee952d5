#pragma once
// The glTF library as the game builds it: images go through our own decoder and nothing is read
// from outside a file. Every user includes the library through this header so that all of them
// see the same configuration as its one implementation (engine/res/model_file.cpp).
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>
