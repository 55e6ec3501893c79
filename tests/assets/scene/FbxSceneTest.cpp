/*
 * Loads FBX, Collada and 3DS scenes, built as text or bytes by helpers, and checks the meshes,
 * skins, animations and cameras taken from them. Open writes a file and loads it, MeshesOf gathers
 * the scene's meshes into one level, and camera tests choose a camera before they ask for its
 * view. Much of the input is one ramp with corners (1,0,0), (3,0,0), (3,4,6) and (1,4,6), so
 * positions can be followed by hand. Files that could hang or crash a reader must be refused with
 * an error, and several are paired with a good file of the same build.
 */
#include "assets/scene/FbxScene.h"
#include "assets/scene/FbxCameras.h"

#include "SceneFiles.h"
#include "support/assets/AssetFiles.h"

#include <cmath>
#include <cstring>

namespace
{

class FbxScene : public CAssetsTest
{
protected:
    // Load reports failure through its return value, so the scene's own error text is added to the
    // test's message. The scene is handed back even then.
    std::unique_ptr<CFbxScene> Open(const std::string& strName, const std::string& strContents)
    {
        auto pScene = std::make_unique<CFbxScene>(m_folder.Write(strName, strContents));
        EXPECT_TRUE(pScene->Load()) << pScene->GetError();
        return pScene;
    }
};

// No normalisation happens here, so positions stay in scene units and keep the placement given by
// the nodes.
SAssetMeshLod MeshesOf(const CFbxScene& scene)
{
    SAssetMeshLod lod;
    scene.ExtractMeshes(lod);
    return lod;
}

// Some tests also pack three unrelated numbers into a vector to compare them in one go.
testing::AssertionResult IsNear(const RylVector3& a, const RylVector3& b)
{
    if (Distance(a, b) < 1e-4f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << FormatString("(%g %g %g) is not (%g %g %g)", a.x, a.y, a.z, b.x, b.y, b.z);
}

RylVector3 ToVector(const std::array<double, 3>& ad)
{
    return {float(ad[0]), float(ad[1]), float(ad[2])};
}

// The length is kept, so comparing the result with a unit vector also requires the centre to lie
// one unit from the viewpoint.
RylVector3 DirectionOf(const SSceneCameraView& view)
{
    return ToVector(view.m_adCentre) - ToVector(view.m_adViewpoint);
}

// Drives a property of an FBX object from one value to another over two seconds.
std::string FbxAnimationObjects(const char* pszCurveNode, float fFrom, float fTo)
{
    // FBX counts 46186158000 ticks to the second, which makes the second key time 2 seconds. The
    // objects take the numbers 20 to 23, so a scene that uses them must number its own objects
    // otherwise.
    return FormatString(R"(
 AnimationStack: 20, "AnimStack::Take", "" {
 }
 AnimationLayer: 21, "AnimLayer::Base", "" {
 }
 AnimationCurveNode: 22, "AnimCurveNode::%s", "" {
 }
 AnimationCurve: 23, "AnimCurve::", "" {
  KeyTime: *2 {
   a: 0,92372316000
  }
  KeyValueFloat: *2 {
   a: %g,%g
  }
 })",
                        pszCurveNode, fFrom, fTo);
}

std::string FbxAnimationConnections(int nObject, const char* pszProperty, const char* pszComponent)
{
    // The links run from child to parent: layer 21 to stack 20, curve node 22 to the layer and to
    // the driven property, and curve 23 to one component of that node. OO joins two objects, OP an
    // object to a property.
    return FormatString("\nC: \"OO\",21,20\nC: \"OO\",22,21\nC: \"OP\",22,%d, \"%s\"\nC: \"OP\",23,22, \"%s\"\n",
                        nObject, pszProperty, pszComponent);
}

// The bone has moved up by 10 since it was bound. It alone holds the top corners, though with small weights.
std::string SkinnedRamp(const char* pszIndexes)
{
    // The last row of each matrix is its translation: the bone was bound at height 5 and now
    // stands at 15. The weights are deliberately not normalised, and pszIndexes lets a test name
    // points the ramp doesn't have.
    return FbxText(true, "",
                   FormatString(R"(
 Model: 3, "Model::Bone", "LimbNode" {
  Properties70: {
   P: "Lcl Translation", "Lcl Translation", "", "A",0,0,15
  }
 }
 Deformer: 4, "Deformer::Skin", "Skin" {
 }
 Deformer: 5, "SubDeformer::Bone", "Cluster" {
  Indexes: *2 {
   a: %s
  }
  Weights: *2 {
   a: 0.25,0.5
  }
  Transform: *16 {
   a: 1,0,0,0,0,1,0,0,0,0,1,0,0,0,-5,1
  }
  TransformLink: *16 {
   a: 1,0,0,0,0,1,0,0,0,0,1,0,0,0,5,1
  }
 })",
                                pszIndexes),
                   "C: \"OO\",3,0\nC: \"OO\",4,1\nC: \"OO\",5,4\nC: \"OO\",3,5");
}

// A camera's model, 3, at (7, 2, 3); its lens, 4, follows it in each test.
const std::string c_strDolly = R"(
 Model: 3, "Model::Dolly", "Camera" {
  Properties70: {
   P: "Lcl Translation", "Lcl Translation", "", "A",7,2,3
  }
 })";
} // namespace

TEST_F(FbxScene, EveryFormatGivesTheSameShape)
{
    // The same ramp as two text triangles, an OBJ quad, FBX with either axis up, Collada and 3DS.
    // The upper case extension and the unknown one must still reach a reader that understands FBX.
    const std::pair<const char*, std::string> aFiles[] = {
        {"a.qhg",
         "2\n1 0 0 0 0 1 0 0\n3 0 0 0 0 1 1 0\n3 4 6 0 0 1 1 1\n1 0 0 0 0 1 0 0\n3 4 6 0 0 1 1 1\n1 4 6 0 0 1 0 1\n"},
        {"a.obj", "v 1 0 0\nv 3 0 0\nv 3 4 6\nv 1 4 6\nf 1 2 3 4\n"},
        {"z_up.fbx", FbxText(true)},
        {"y_up.FBX", FbxText(false)},
        {"no_known.extension", FbxText(false)},
        {"a.dae", ColladaText(R"(<node id="a"><instance_geometry url="#ramp"/></node>)")},
        {"a.3ds", Bytes3ds()}};
    for (const auto& [pszName, strContents] : aFiles)
    {
        SCOPED_TRACE(pszName);
        SAssetMesh mesh;
        ASSERT_TRUE(LoadLod(mesh, 0, pszName, strContents)) << m_app.m_strOutput;
        const SAssetMeshLod& lod = mesh.Lods[0];
        EXPECT_TRUE(IsNear(lod.OrigExtents.m_vecMax, {3, 4, 6}));
        // Loading divides positions by OrigScale but doesn't move them to the origin, so
        // multiplying back gives the file's low corner.
        EXPECT_TRUE(IsNear(lod.ComputeExtents().m_vecMin * lod.OrigScale, {1, 0, 0}));
        ASSERT_EQ(lod.Indices.size(), 6u);
        // Both lists are filled whatever the file held: its quad is cut into two triangles, or its
        // two triangles are joined into one quad.
        EXPECT_EQ(lod.QuadIndices.size(), 4u);

        const auto Point = [&](int i) { return lod.Vertices[lod.Indices[i]].Position; };
        // Converting the axes must not mirror the mesh, so the first triangle still faces upwards.
        EXPECT_GT(Cross(Point(1) - Point(0), Point(2) - Point(0)).z, 0.0f);
    }
}

TEST_F(FbxScene, NodesPlaceTheirMeshesAndOnlyRotateTheNormals)
{
    const SAssetMeshLod lod = MeshesOf(*Open("a.dae", ColladaText(R"(
        <node id="parent"><translate>10 0 0</translate><instance_geometry url="#ramp"/>
         <node id="child"><rotate>0 0 1 90</rotate><scale>2 5 2</scale><instance_geometry url="#ramp"/></node></node>)")));
    ASSERT_EQ(lod.Vertices.size(), 8u);
    // The second mesh is appended behind the first one's four vertices, so its indices have to be
    // shifted by 4.
    EXPECT_EQ(*std::min_element(lod.Indices.begin() + 6, lod.Indices.end()), 4u);
    // The child's scale comes first, then its rotation, then the parent's move, so (x, y, z)
    // becomes (10 - 5y, 2x, 2z). Its x runs from -10 to 10 and its z to 12, while the parent's own
    // ramp reaches x 13.
    EXPECT_TRUE(IsNear(lod.ComputeExtents().m_vecMin, {-10, 0, 0}));
    EXPECT_TRUE(IsNear(lod.ComputeExtents().m_vecMax, {13, 6, 12}));
    EXPECT_TRUE(IsNear(lod.Vertices[0].Normal, {0, -1, 0}));
    // The child's normal turns with the rotation from -Y to X and stays a unit vector despite the
    // uneven scale.
    EXPECT_TRUE(IsNear(lod.Vertices[4].Normal, {1, 0, 0}));
    for (const SAssetMeshVertex& vertex : lod.Vertices)
        EXPECT_EQ(vertex.TexCoord + vertex.TexCoord2, RylVector2(1, 1));
}

TEST_F(FbxScene, GeometricOffsetsMoveTheMesh)
{
    const auto pScene = Open("a.fbx", FbxText(true, R"(P: "GeometricTranslation", "Vector3D", "Vector", "",0,0,1
        P: "Lcl Scaling", "Lcl Scaling", "", "A",2,2,2)"));
    // The geometric offset applies before the node's scale: (3, 4, 6 + 1) * 2 is (6, 8, 14).
    // Applied afterwards it would give a height of 13.
    EXPECT_TRUE(IsNear(MeshesOf(*pScene).ComputeExtents().m_vecMax, {6, 8, 14}));
}

TEST_F(FbxScene, SkinsFollowTheWeightedMeanOfTheirBones)
{
    const SAssetMeshLod lod = MeshesOf(*Open("a.fbx", SkinnedRamp("2,3")));
    ASSERT_EQ(lod.Vertices.size(), 4u);
    // The lower corners have no bone and stay at y 0, z 0. The upper ones have weights of 0.25 and
    // 0.5, yet must rise by the full 10 to z 16 at y 4, which needs each point's weights divided
    // by their sum.
    for (const SAssetMeshVertex& vertex : lod.Vertices)
        EXPECT_FLOAT_EQ(vertex.Position.z, vertex.Position.y * 4);
}

TEST_F(FbxScene, FilesThatWouldStopTheReaderAreRefused)
{
    // The ramp in the binary form, with one bone that holds the points it is given; the checks read both forms.
    const auto BinaryRamp = [](std::initializer_list<int32_t> indexes) {
        SFbxBinaryRecord objects{"Objects"};
        SFbxBinaryRecord& geometry = objects.m_vChildren.emplace_back("Geometry");
        geometry.Integer(1).Text(std::string("Ramp\0\1Geometry", 15)).Text("Mesh");
        geometry.m_vChildren.emplace_back("Vertices").List<double>('d', {1, 0, 0, 3, 0, 0, 3, 4, 6, 1, 4, 6});
        // A negative index closes a polygon and stands for its complement, so -4 is point 3.
        geometry.m_vChildren.emplace_back("PolygonVertexIndex").List<int32_t>('i', {0, 1, 2, -4});
        for (const auto& [nId, pszName, pszClass] : {std::tuple(2, "Ramp", "Mesh"), {3, "Bone", "LimbNode"}})
        {
            SFbxBinaryRecord& model = objects.m_vChildren.emplace_back("Model");
            // In the binary form the name and the class are joined by a zero and a one byte. The
            // length is given because the zero would otherwise end the text.
            model.Integer(nId).Text(pszName + std::string("\0\1Model", 7)).Text(pszClass);
            model.m_vChildren.emplace_back("Version").Add('I', BytesOf<int32_t>({232}));
        }
        objects.m_vChildren.emplace_back("Deformer").Integer(4).Text(std::string("\0\1Deformer", 10)).Text("Skin");
        SFbxBinaryRecord& cluster = objects.m_vChildren.emplace_back("Deformer");
        cluster.Integer(5).Text(std::string("\0\1SubDeformer", 13)).Text("Cluster");
        // An array starts with its element count, its encoding, where 0 means uncompressed, and
        // its size in bytes, followed by the numbers themselves.
        cluster.m_vChildren.emplace_back("Indexes").Add(
            'i',
            BytesOf<uint32_t>({uint32_t(indexes.size()), 0, uint32_t(4 * indexes.size())}) + BytesOf<int32_t>(indexes));
        cluster.m_vChildren.emplace_back("Weights").List<double>('d', {1, 1});
        // Identity matrices, so the bone holds the points without moving them.
        for (const char* pszMatrix : {"Transform", "TransformLink"})
            cluster.m_vChildren.emplace_back(pszMatrix).List<double>('d',
                                                                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
        SFbxBinaryRecord connections{"Connections"};
        // Each pair is child, then parent, and 0 is the scene's root: the geometry hangs on the
        // ramp's model, the skin on the geometry, the cluster on the skin, and the bone on both
        // the root and the cluster.
        for (const auto& [nChild, nParent] : {std::pair(2, 0), {1, 2}, {3, 0}, {4, 1}, {5, 4}, {3, 5}})
            connections.m_vChildren.emplace_back("C").Text("OO").Integer(nChild).Integer(nParent);
        SFbxBinaryRecord header{"FBXHeaderExtension"};
        header.m_vChildren.emplace_back("FBXVersion").Add('I', BytesOf<int32_t>({7400}));
        return FbxBinary({header, objects, connections});
    };
    // The same builder must first give a file that loads; the refusal further down then comes from
    // index 4, as the ramp's points are 0 to 3.
    ASSERT_EQ(MeshesOf(*Open("binary.fbx", BinaryRamp({2, 3}))).Vertices.size(), 4u);

    std::string strSelfParent = FbxText(true);
    // The last closing brace ends the connections, so the new link goes in just before it and
    // makes the ramp's model its own parent.
    strSelfParent.insert(strSelfParent.rfind('}'), "C: \"OO\",2,2\n");
    const std::string strCycle =
        FbxText(true, "", "Model: 3, \"Model::Other\", \"Null\" {\n  Version: 232\n }", "C: \"OO\",3,2\nC: \"OO\",2,3");
    // A parser that calls itself for each open brace would run out of stack on this many levels.
    std::string strDeep = FbxText(true);
    for (int i = 0; i < 100000; ++i)
        strDeep += "A: {";
    const std::string aFiles[] = {
        SkinnedRamp("2,4"), SkinnedRamp("-1,3"), BinaryRamp({2, 4}), strSelfParent, strCycle, strDeep};
    for (const std::string& strFile : aFiles)
    {
        CFbxScene scene(m_folder.Write("bad.fbx", strFile));
        EXPECT_FALSE(scene.Load()) << strFile.substr(0, 80);
        EXPECT_NE(scene.GetError(), "");
    }
}

TEST_F(FbxScene, BlendShapesApplyOnlyWhileAnAnimationDrivesThem)
{
    const std::string strShape = R"(
 Deformer: 4, "Deformer::Shapes", "BlendShape" {
 }
 Deformer: 5, "SubDeformer::Lift", "BlendShapeChannel" {
  DeformPercent: 0
  FullWeights: *1 {
   a: 100
  }
 }
 Geometry: 6, "Geometry::Lift", "Shape" {
  Indexes: *1 {
   a: 2
  }
  Vertices: *3 {
   a: 0,0,8
  }
  Normals: *3 {
   a: 0,0,0
  }
 })";
    const auto pScene = Open("a.fbx", FbxText(true, "", strShape + FbxAnimationObjects("DeformPercent", 50, 100),
                                              "C: \"OO\",4,1\nC: \"OO\",5,4\nC: \"OO\",6,5" +
                                                  FbxAnimationConnections(5, "DeformPercent", "d|DeformPercent")));
    // No animation is chosen yet and the channel rests at 0 percent, so the ramp keeps its height
    // of 6.
    EXPECT_FLOAT_EQ(MeshesOf(*pScene).ComputeExtents().m_vecMax.z, 6.0f);
    ASSERT_TRUE(pScene->SetCurrentAnimStack(0));
    // The curve starts at 50 percent, which is half of the shape's 8, so the corner at z 6 rises
    // to 10.
    EXPECT_FLOAT_EQ(MeshesOf(*pScene).ComputeExtents().m_vecMax.z, 10.0f);
}

TEST_F(FbxScene, AnimatedCamerasFollowTheFrameWithinTheirTake)
{
    const std::string strCamera = c_strDolly + R"(
 NodeAttribute: 4, "NodeAttribute::", "Camera" {
  Properties70: {
   P: "AspectWidth", "double", "Number", "",200
   P: "AspectHeight", "double", "Number", "",100
   P: "FieldOfView", "FieldOfView", "", "A",90
   P: "NearPlane", "double", "Number", "",2
   P: "FarPlane", "double", "Number", "",500
  }
 })";
    const auto pScene =
        Open("a.fbx", FbxText(false, "", strCamera + FbxAnimationObjects("T", 10, 70),
                              "C: \"OO\",3,0\nC: \"OO\",4,3" + FbxAnimationConnections(3, "Lcl Translation", "d|X")));
    ASSERT_EQ(pScene->GetCameraNames(), std::vector<std::string>{"Dolly"});
    pScene->SetCurrentCamera("Dolly");
    // Without a chosen take the frame has no effect, so the camera stays at its still place, x 7.
    pScene->SetCurrentFrame(15);

    const SSceneCameraView view = pScene->GetCameraView();
    // The file has Y up and the program Z up: (x, y, z) becomes (x, -z, y), so (7, 2, 3) turns
    // into (7, -3, 2).
    EXPECT_TRUE(IsNear(ToVector(view.m_adViewpoint), {7, -3, 2}));
    EXPECT_TRUE(IsNear(DirectionOf(view), c_vecUnitX));
    EXPECT_TRUE(IsNear(ToVector(view.m_adUp), c_vecUnitZ));
    // The file's 90 degrees run across a picture twice as wide as it is high; the view holds the
    // vertical angle, 2 * atan(tan(45°) / 2), about 53.13 degrees.
    EXPECT_NEAR(view.m_fFieldOfView, 53.13f, 0.01f);
    EXPECT_TRUE(IsNear({view.m_fNear, view.m_fFar, ApplyFbxSceneCamera(pScene.get())}, {2, 500, 2}));

    // The file has one take, so index 1 is refused.
    EXPECT_FALSE(pScene->SetCurrentAnimStack(1));
    ASSERT_TRUE(pScene->SetCurrentAnimStack(0));
    // Frame 15 is half a second at 30 frames a second, a quarter of the way from 10 to 70, which
    // is 25. Frames before or after the take hold its first or last value. Only X is driven, so
    // the other two coordinates keep their still values.
    for (const auto& [nFrame, fX] : {std::pair(15, 25.0f), std::pair(-5, 10.0f), std::pair(1000, 70.0f)})
    {
        SetFbxSceneFrame(pScene.get(), nFrame);
        EXPECT_TRUE(IsNear(ToVector(pScene->GetCameraView().m_adViewpoint), {fX, -3, 2})) << nFrame;
    }
}

TEST_F(FbxScene, ACameraFacesItsTargetAndTurnsByItsRoll)
{
    const std::string strObjects = c_strDolly + R"(
 NodeAttribute: 4, "NodeAttribute::", "Camera" {
  Properties70: {
   P: "Roll", "Roll", "", "A",90
  }
 }
 Model: 5, "Model::Aim", "Null" {
  Properties70: {
   P: "Lcl Translation", "Lcl Translation", "", "A",7,2,-7
  }
 })";
    // The target stands 10 along the world's Y from the camera; the roll turns the camera's up from Z to X.
    const std::string strConnections = "C: \"OO\",3,0\nC: \"OO\",4,3\nC: \"OO\",5,0\n";
    for (const bool bTarget : {false, true})
    {
        SCOPED_TRACE(bTarget ? "with a target" : "without");
        const auto pScene =
            Open("a.fbx",
                 FbxText(false, "", strObjects, strConnections + (bTarget ? "C: \"OP\",5,3,\"LookAtProperty\"" : "")));
        pScene->SetCurrentCamera("Dolly");
        const SSceneCameraView view = pScene->GetCameraView();
        EXPECT_TRUE(IsNear(ToVector(view.m_adViewpoint), {7, -3, 2}));
        // Normalised here because the distance to the centre isn't part of what is tested.
        EXPECT_TRUE(IsNear(Normalized(DirectionOf(view)), bTarget ? c_vecUnitY : c_vecUnitX));
        // The roll turns by the right-hand rule about the viewing direction: about Y it takes Z to
        // X, about X it takes Z to -Y.
        EXPECT_TRUE(IsNear(ToVector(view.m_adUp), bTarget ? c_vecUnitX : -c_vecUnitY));
    }
}

TEST(FbxCameraRigs, AreReadFromTheBinaryFormToo)
{
    using namespace std::string_literals;
    SFbxBinaryRecord objects{"Objects"};
    // The s suffix builds a string that keeps the zero byte between name and class.
    objects.m_vChildren.emplace_back("Model").Integer(3).Text("Dolly\0\1Model"s).Text("Camera");
    objects.m_vChildren.emplace_back("Model").Integer(5).Text("Aim\0\1Model"s).Text("Null");
    SFbxBinaryRecord& lens = objects.m_vChildren.emplace_back("NodeAttribute");
    lens.Integer(4).Text("\0\1NodeAttribute"s).Text("Camera");
    // A property lists its name, type, label and flags, then its value, here a double.
    lens.m_vChildren.emplace_back("Properties70")
        .m_vChildren.emplace_back("P")
        .Text("Roll")
        .Text("Roll")
        .Text("")
        .Text("A")
        .Add('D', BytesOf<double>({-15}));
    SFbxBinaryRecord connections{"Connections"};
    connections.m_vChildren.emplace_back("C").Text("OO").Integer(4).Integer(3);
    // The target is the child of this link and the camera's model the parent, and the trailing
    // text names the property it drives.
    connections.m_vChildren.emplace_back("C").Text("OP").Integer(5).Integer(3).Text("LookAtProperty");

    const SFbxFile file = ReadFbxRecords(FbxBinary({objects, connections}));
    ASSERT_TRUE(file.m_root);
    const std::map<std::string, SFbxCameraRig> mRigs = ReadFbxCameraRigs(*file.m_root);
    // Rigs are found by the model's name without its class, and the check comes first because at()
    // would throw on a missing name.
    ASSERT_TRUE(mRigs.contains("Dolly"));
    EXPECT_EQ(mRigs.at("Dolly").m_dRoll, -15.0);
    EXPECT_EQ(mRigs.at("Dolly").m_strTarget, "Aim");
}

TEST_F(FbxScene, CamerasOfTheOtherFormatsLookTheRightWay)
{
    const auto pCollada =
        Open("a.dae", ColladaText(R"(
        <node id="Outer"><translate>0 -10 2</translate><rotate>1 0 0 90</rotate><instance_camera url="#lens"/>
         <node id="Inner"><instance_camera url="#lens"/></node></node>
        <node id="Last"><instance_camera url="#bare"/></node>)",
                                  R"(<library_cameras><camera id="lens" name="Lens"><optics><technique_common>
        <perspective><yfov>30</yfov><aspect_ratio>1.5</aspect_ratio><znear>1</znear><zfar>90</zfar></perspective>
        </technique_common></optics></camera><camera id="bare"/></library_cameras>)"));
    // Cameras take the names of their nodes in document order, and the lens's own name isn't used.
    EXPECT_EQ(pCollada->GetCameraNames(), (std::vector<std::string>{"Outer", "Inner", "Last"}));
    EXPECT_TRUE(MeshesOf(*pCollada).Vertices.empty());
    pCollada->SetCurrentCamera("Inner");
    const SSceneCameraView collada = pCollada->GetCameraView();
    // A Collada camera looks along its own -Z. The outer node's quarter turn about X takes that to
    // Y, and the inner node inherits the turn together with the place.
    EXPECT_TRUE(IsNear(DirectionOf(collada), c_vecUnitY));
    EXPECT_TRUE(IsNear({collada.m_fFieldOfView, collada.m_fNear, collada.m_fFar}, {30, 1, 90}));
    pCollada->SetCurrentCamera("Last");
    // The bare lens has no optics, so the view keeps its default angle.
    EXPECT_EQ(pCollada->GetCameraView().m_fFieldOfView, SSceneCameraView().m_fFieldOfView);

    const auto pStudio = Open("a.3ds", Bytes3ds());
    pStudio->SetCurrentCamera("Eye");
    const SSceneCameraView studio = pStudio->GetCameraView();
    EXPECT_TRUE(IsNear(DirectionOf(studio), RylVector3(1, 1, 0).Normalized()));

    for (const SSceneCameraView& view : {collada, studio})
    {
        EXPECT_TRUE(IsNear(ToVector(view.m_adViewpoint), {0, -10, 2}));
        EXPECT_TRUE(IsNear(ToVector(view.m_adUp), c_vecUnitZ));
        EXPECT_TRUE(view.m_fNear > 0.0f && view.m_fFar > view.m_fNear && view.m_fAspectRatio > 0.0f);
    }
}

TEST_F(FbxScene, AMoving3dsCameraKeepsFacingItsTarget)
{
    const auto pScene = Open("a.3ds", Bytes3ds(Keyframes3ds()));
    pScene->SetCurrentCamera("Eye");
    ASSERT_TRUE(pScene->SetCurrentAnimStack(0));
    pScene->SetCurrentFrame(30);
    const SSceneCameraView view = pScene->GetCameraView();
    // At rest the camera looks from (0,-10,2) along (1,1,0), and here from (10,-10,2) along Y.
    // Both lines pass through (10,0,2), so the view must be worked out afresh after the move.
    EXPECT_TRUE(IsNear(ToVector(view.m_adViewpoint), {10, -10, 2}));
    EXPECT_TRUE(IsNear(DirectionOf(view), c_vecUnitY));
    EXPECT_NEAR(view.m_fFieldOfView, 30.2f, 0.1f); // a 50 mm lens
}

TEST_F(FbxScene, AnUnreadableSceneIsReportedAndStaysUnloaded)
{
    const std::string strPath = m_folder.Write("a.fbx", "nonsense");
    EXPECT_EQ(CreateFbxScene(strPath), nullptr);
    EXPECT_TRUE(m_app.Printed("Failed to load '" + strPath + "'"));

    CFbxScene scene(strPath);
    EXPECT_FALSE(scene.Load());
    // These calls must do nothing harmful on a scene that failed to load; the empty mesh and the
    // aspect of -1 show that nothing is there.
    scene.SetCurrentCamera("Any");
    scene.SetCurrentFrame(3);
    EXPECT_FALSE(scene.IsLoaded());
    EXPECT_TRUE(MeshesOf(scene).Vertices.empty());
    EXPECT_EQ(scene.ComputeCameraAspect(), -1.0f);
}

// Cutting a polygon along its outline takes up to the square of its corners, so one of many is cut into a fan, and the
// others as before.
TEST_F(FbxScene, APolygonOfTooManyCornersIsCutIntoAFan)
{
    constexpr int c_nCorners = 40000;
    std::string strPoints;
    std::string strCorners;
    for (int i = 0; i < c_nCorners; ++i)
    {
        // The corners lie on a unit circle, so the polygon is convex and a fan can cut it without
        // leaving the outline.
        strPoints += FormatString(" %g %g 0", std::cos(2 * M_PI * i / c_nCorners), std::sin(2 * M_PI * i / c_nCorners));
        strCorners += FormatString(" %d", i);
    }
    const std::string strDisc = FormatString(R"(<library_geometries><geometry id="disc"><mesh>
 <source id="dp"><float_array id="dpa" count="%d">%s</float_array><technique_common>
  <accessor source="#dpa" count="%d" stride="3"><param name="X" type="float"/><param name="Y" type="float"/>
  <param name="Z" type="float"/></accessor></technique_common></source>
 <vertices id="dv"><input semantic="POSITION" source="#dp"/></vertices>
 <polylist count="1"><input semantic="VERTEX" source="#dv" offset="0"/><vcount>%d</vcount><p>%s</p></polylist>
</mesh></geometry></library_geometries>)",
                                             3 * c_nCorners, strPoints, c_nCorners, c_nCorners, strCorners);
    const std::unique_ptr<CFbxScene> pScene =
        Open("disc.dae",
             ColladaText(R"(<node id="a"><instance_geometry url="#ramp"/><instance_geometry url="#disc"/></node>)",
                         strDisc));
    // The ramp still gives its 6 indices and the disc 3 * 39998, so the long polygon changes
    // nothing for the short one.
    EXPECT_EQ(MeshesOf(*pScene).Indices.size(), 6u + 3u * (c_nCorners - 2));
    EXPECT_TRUE(m_app.Printed("Mesh [" + m_folder.Path("disc.dae") +
                              "]: its polygons have more corners than the "
                              "program cuts along their outlines in one scene, so 1 of them, of up to 40000 corners, "
                              "are cut into fans"))
        << m_app.m_strOutput;
    m_app.m_strOutput.clear();
}

TEST_F(FbxScene, ColladaFilesThatWouldHangOrCrashTheReaderAreRefused)
{
    const std::string strRamp = R"(<node id="ramp-node"><instance_geometry url="#ramp"/></node>)";
    std::string strBadIndex = ColladaText(strRamp);
    // Only the first character is replaced, which leaves a letter where an index belongs.
    strBadIndex.replace(strBadIndex.find("3 0 3 1</p>"), 1, "x");
    std::string strBadCount = ColladaText(strRamp);
    strBadCount.replace(strBadCount.find(R"(count="12")"), 10, R"(count="-4")");
    // The weights name joint 8, while the list holds a single bone.
    const std::string strBadSkin = ColladaText(strRamp, R"(<library_controllers><controller id="c"><skin source="#ramp">
 <source id="j"><Name_array id="ja" count="1">bone</Name_array></source><vertex_weights count="1">
 <input semantic="JOINT" source="#j" offset="0"/><vcount>1</vcount><v>8 0</v></vertex_weights>
</skin></controller></library_controllers>)");
    // The ramp held by a bone that moves it up, with weights that fit.
    const std::string strSkinned = ColladaText(
        R"(<node id="bone" sid="bone" type="JOINT"><translate>0 0 1</translate></node>
        <node id="s"><instance_controller url="#c"><skeleton>#bone</skeleton></instance_controller></node>)",
        R"(<library_controllers><controller id="c"><skin source="#ramp">
 <source id="j"><Name_array id="ja" count="1">bone</Name_array><technique_common>
  <accessor source="#ja" count="1"><param name="JOINT" type="name"/></accessor></technique_common></source>
 <source id="b"><float_array id="ba" count="16">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</float_array><technique_common>
  <accessor source="#ba" count="1" stride="16"><param name="TRANSFORM" type="float4x4"/></accessor></technique_common>
 </source>
 <source id="w"><float_array id="wa" count="2">0.5 1</float_array><technique_common>
  <accessor source="#wa" count="2"><param name="WEIGHT" type="float"/></accessor></technique_common></source>
 <joints><input semantic="JOINT" source="#j"/><input semantic="INV_BIND_MATRIX" source="#b"/></joints>
 <vertex_weights count="4"><input semantic="JOINT" source="#j" offset="0"/>
 <input semantic="WEIGHT" source="#w" offset="1"/><vcount>1 1 1 1</vcount><v>0 0 0 1 0 0 0 1</v></vertex_weights>
</skin></controller></library_controllers>)");
    // The undamaged skin has to load, or the refusals below could be due to the template instead
    // of the damage.
    ASSERT_EQ(MeshesOf(*Open("skinned.dae", strSkinned)).Indices.size(), 6u);

    // Each replaces a piece of a good file: lists without their count or with other than indices, accessors that
    // reach past their values, and weights that do not fit their points.
    const std::string strPlain = ColladaText(strRamp);
    // The positions hold 12 numbers for 4 points of 3, so a count of 9 is too small and 6 points
    // would need 18. The skin has 8 numbers for its four points, one bone each; counts of 4 1 1 1
    // would need 14.
    const std::tuple<const std::string&, const char*, const char*> aDamages[] = {
        {strPlain, R"(id="pa" count="12")", R"(id="pa")"},
        {strPlain, R"(id="pa" count="12")", R"(id="pa" count="9")"},
        {strPlain, R"(source="#pa" count="4")", R"(source="#pa" count="6")"},
        {strPlain, R"(source="#ta" count="4")", R"(source="#ta" offset="1" count="4")"},
        {strPlain, "<p>0 0 0 2", "<p>0 -5 0 2"},
        {strSkinned, R"(<vertex_weights count="4">)", R"(<vertex_weights count="1">)"},
        {strSkinned, "<vcount>1 1 1 1</vcount>", "<vcount>4 1 1 1</vcount>"},
        {strSkinned, "<v>0 0 0 1 0 0 0 1</v>", "<v>0 0 0 1 0 0 1e30 1</v>"}};
    std::vector<std::string> vDamaged;
    for (const auto& [strGood, pszPiece, pszDamaged] : aDamages)
    {
        std::string& strFile = vDamaged.emplace_back(strGood);
        // If the template no longer holds the piece, find gives npos and replace throws, so a
        // damage can't silently go missing.
        strFile.replace(strFile.find(pszPiece), std::strlen(pszPiece), pszDamaged);
    }
    // The scene places the outer node twice, and the outer node holds whatever strInnerUrl names.
    // Naming the outer node itself makes an endless nesting, while naming the ramp's node is
    // ordinary reuse.
    const auto Instancing = [&](const std::string& strInnerUrl) {
        return ColladaText(R"(<node><instance_node url="#outer"/><instance_node url="#outer"/></node>)",
                           "<library_nodes>" + strRamp + R"(<node id="outer"><node><instance_node url=")" +
                               strInnerUrl + R"("/></node></node></library_nodes>)");
    };

    vDamaged.insert(vDamaged.end(), {strBadIndex, strBadCount, strBadSkin, Instancing("#outer")});
    for (const std::string& strFile : vDamaged)
    {
        CFbxScene scene(m_folder.Write("bad.dae", strFile));
        EXPECT_FALSE(scene.Load());
        EXPECT_NE(scene.GetError(), "");
    }
    // Using a node twice is allowed and gives two ramps of 6 indices, so a reader can't simply
    // refuse any node it meets again.
    EXPECT_EQ(MeshesOf(*Open("twice.dae", Instancing("#ramp-node"))).Indices.size(), 12u);
}

TEST_F(FbxScene, ADamagedEmbeddedImageDoesNotCostTheMesh)
{
    // The asterisk doesn't belong to the base64 alphabet, so the embedded picture can't be
    // decoded.
    const std::string strObjects = R"(
 Texture: 5, "Texture::Bark", "" {
  RelativeFilename: "bark.png"
 }
 Video: 6, "Video::Bark", "Clip" {
  RelativeFilename: "bark.png"
  Content: , "AAAA*AAA"
 })";
    EXPECT_EQ(MeshesOf(*Open("a.fbx", FbxText(true, "", strObjects, "C: \"OO\",6,5"))).Indices.size(), 6u);
}

TEST_F(FbxScene, TargaTexturesAreNamedOnceAsNotLoaded)
{
    // The ramp's material uses one Targa image twice and a PNG image besides.
    std::string strScene = FbxText(true, "", R"(
 Material: 7, "Material::Wood", "" {
 }
 Texture: 5, "Texture::Bark", "" {
  RelativeFilename: "maps/Bark.TgA"
 }
 Texture: 6, "Texture::Leaf", "" {
  RelativeFilename: "leaf.png"
 })",
                                   R"(C: "OO",7,2
C: "OP",5,7, "DiffuseColor"
C: "OP",5,7, "SpecularColor"
C: "OP",6,7, "NormalMap")");
    // The material layer has to stand inside the geometry, so it is inserted right behind the
    // polygon list, found by its text.
    const std::string strPolygons = "a: 0,1,2,-4\n  }";
    strScene.insert(strScene.find(strPolygons) + strPolygons.size(), R"(
  LayerElementMaterial: 0 {
   MappingInformationType: "AllSame"
   ReferenceInformationType: "IndexToDirect"
   Materials: *1 {
    a: 0
   }
  }
  Layer: 0 {
   LayerElement: {
    Type: "LayerElementMaterial"
    TypedIndex: 0
   }
  })");
    // Capturing starts before Open because the message appears while the scene loads. The whole
    // output is compared, so a second line for the other use of the image, or one about the PNG,
    // would fail. The extension is matched in spite of its mixed case.
    testing::internal::CaptureStdout();
    const auto pScene = Open("a.fbx", strScene);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load texture file: maps/Bark.TgA\n");
    // An image that isn't loaded leaves the mesh as it was.
    EXPECT_EQ(MeshesOf(*pScene).Indices.size(), 6u);
}
