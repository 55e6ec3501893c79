// Leaf meshes of wind group 2.
#define LEAF_GROUP 2
#include "leaf.fx"
