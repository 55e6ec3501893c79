// Camera-facing leaves of wind group 1.
#define LEAF_GROUP 1
#define CAMERA_FACING
#include "leaf.fx"
