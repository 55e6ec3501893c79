// A scene object with a matrix of its own. It is lit where it stands in the model.
#include "vertex.fx"

void main()
{
    SVertex vertex = ReadVertex();
    gl_Position = Project(vertex.vPosition);

    // The cofactors keep a normal square to its surface under any scale.
    mat3 mBasis = mat3(u_mObject);
    mat3 mCofactors = mat3(cross(mBasis[1], mBasis[2]), cross(mBasis[2], mBasis[0]), cross(mBasis[0], mBasis[1]));
    vertex.vPosition = (vec4(vertex.vPosition, 1.0) * u_mObject).xyz;
    vertex.vNormal = Unit(vertex.vNormal * mCofactors) * sign(dot(mBasis[0], mCofactors[0]));
    vertex.vTangent = Unit(vertex.vTangent * mBasis);
    vertex.vBinormal = Unit(vertex.vBinormal * mBasis);
    WriteVaryings(vertex);
}
