#include "framework/object/RylDisplayObject.h"
#include "gl/CameraView.h"
#include "support/gl/GlFixture.h"

namespace
{
class CPlainObject : public RylDisplayObject
{
public:
    std::string GetClassName() const override { return "Plain"; }
};
} // namespace

using DisplayObject = CGlTest;

TEST_F(DisplayObject, IsAClosedCubeThatFacesOutward)
{
    glEnable(GL_CULL_FACE);
    for (const RylVector3& vecEye : {c_vecUnitX, -c_vecUnitX, c_vecUnitY, -c_vecUnitY, c_vecUnitZ, -c_vecUnitZ})
    {
        // The far half of the cube is clipped away, so only the near face can show.
        RylMatrix4 matView = RylMatrix4::Scaling({0.5f, 0.5f, -1.0f});
        matView.LookAt(vecEye * 1.5f, {}, {vecEye.y, vecEye.z, vecEye.x});
        glLoadMatrixf(matView.Data());
        Clear();
        CPlainObject().Draw(0, /*bCulled=*/false, {});
        EXPECT_EQ(CountDrawnPixels(), 32 * 32);
    }
}
