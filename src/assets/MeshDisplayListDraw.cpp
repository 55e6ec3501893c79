/*
 * Records level 0 of a mesh as an immediate-mode display list, either from a mesh in memory or
 * from a text mesh file that is read first.
 */
#include "assets/MeshDisplayList.h"

#include "assets/formats/TextMesh.h"
#include "framework/app/Messages.h"
#include "gl/GlState.h"

unsigned int BuildMeshDisplayList(const SAssetMesh& mesh)
{
    const SAssetMeshLod& lod = mesh.Lods[0];
    const GLuint uiList = glGenLists(1);
    glNewList(uiList, GL_COMPILE);
    {
        // The guard's block has to close before glEndList, so that the triangles end inside the
        // list.
        const CGlPrimitiveGuard triangles(GL_TRIANGLES);
        for (const uint32_t uiVertex : lod.Indices)
        {
            const SAssetMeshVertex& vertex = lod.Vertices[uiVertex];
            glNormal3fv(vertex.Normal.Data());
            glTexCoord2fv(vertex.TexCoord.Data());
            // glVertex emits the vertex with the current normal and texture coordinate, so it
            // comes last.
            glVertex3fv(vertex.Position.Data());
        }
    }
    glEndList();
    return uiList;
}

unsigned int LoadModelDisplayList(const std::string& strPath)
{
    SAssetMesh mesh;
    if (!ReadTextMeshFile(strPath, mesh))
        Printf("<error>Failed to load model '%s'.\n", strPath);
    return BuildMeshDisplayList(mesh);
}
