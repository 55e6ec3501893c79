// Leaf meshes of wind group 1.
#define LEAF_GROUP 1
#include "leaf.fx"
