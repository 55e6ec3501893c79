// Camera-facing leaves of wind group 2.
#define LEAF_GROUP 2
#define CAMERA_FACING
#include "leaf.fx"
