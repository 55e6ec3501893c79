// Pictures of one branch of a tree with everything that grows on it, seen flat and from the side that a frond in its
// place shows: the maps of a material that the frond can wear.
#pragma once

#include "assets/AssetMesh.h"
#include "framework/image/RylImage.h"
#include "framework/math/RylBoundingBox.h"
#include "framework/math/RylVector4.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class CGenerator;
class CNode;
class CTreeWindow;

// Where the camera stands. The picture's x runs across the branch, its y along the branch's start, and the camera looks
// down z; the box holds the branch and all below it in these axes, with the start at x = 0 and y = 0. Along a branch
// that bends, the axes are those of the branch straightened along its strips.
//
// A frond that stands in for the branch grows as the branch grew, bends included, and its card lies in the plane of the
// picture: the picture's plane is turned about the spine by an angle measured in the branch's own frame, which every
// frond of the generator keeps in its own.
//
// The picture of a branch that bends is straightened along the spine that its frond grows: its y runs along that
// spine, taken in strips, each straight from its foot to the next strip's. The card bends at the foot of each strip
// along the plane that halves the spine's turn there. The picture is one shot of each map, in which every vertex of
// the branch and of what grows on it is moved to where the card's rows that lie over it are in the picture: a point
// belongs to the strip whose stretch holds it, between the planes at its two ends, and lies on the row whose plane,
// turning evenly from the one at the strip's foot to the one at its head, passes through it. So what crosses a join
// goes on across it, however deep, and what runs along the spine runs on straight. On a card of crossed planes each
// row lies across from where the branch's own spine crosses it, which a strip leaves where the spine bows between its
// ends and where the frond's spine is stretched: the spine runs straight down the middle of every plane's picture,
// where the planes meet, so that their stems lie on one another. Where what the branch carries spreads so wide against
// its turn that a card bent there would squeeze its rows on the inside of the turn too far, the strips are fewer, and
// the picture is straight when none is left.
struct SShotStrip
{
    float m_fFrom = 0.0f;   // the picture's y at the strip's foot; the last strip reaches the picture's top
    RylVector3 m_vecOrigin; // on the frond's spine, at the strip's foot
    RylVector3 m_vecAlong;
    RylVector3 m_vecStripAcross;
    RylVector3 m_vecStripLift;
    float m_fReach = 0.0f; // the farthest that what the strip's rows show lies from its axis
};

struct SShotFrame
{
    RylVector3 m_vecOrigin;
    RylVector3 m_vecAcross;
    RylVector3 m_vecAlong;
    RylVector3 m_vecFacing; // toward the camera
    RylBoundingBox m_box;
    float m_fOwnLength = 0.0f; // how far along the branch's own geometry reaches; 0 when it has none

    // The branch's frame across its start, in which a frond's strip spreads and from which it lifts a card's z.
    RylVector3 m_vecStripAcross;
    RylVector3 m_vecStripLift;
    float m_fTurn = 0.0f;              // in degrees, from the strip's across to the picture's, about the spine
    float m_fStretch = 1.0f;           // of the branch's length, for the frond to reach the top of the picture
    float m_fFlatness = 0.0f;          // the branch's least spread about its spine over its greatest: 0 flat, 1 round
    std::vector<SShotStrip> m_vStrips; // two or more; none where the branch turns too little to need them
    // The branch's own spine, from its start, which a picture straightened along the strips shows down its middle:
    // the planes of a crossed card meet there.
    std::vector<RylVector3> m_vSpine;

    float GetWidth() const { return m_box.GetSize().x; }
    float GetHeight() const { return m_box.GetSize().y; }
};

// Empty when the node and what grows on it show no geometry.
std::optional<SShotFrame> MeasureShot(const CNode& node, int nLod);

// The material of the largest surface of the node and what grows on it; -1 when they show none.
int FindLargestMaterial(const CNode& node, int nLod);

// The pictures of a card of that many planes through the spine, evenly turned from the frame's: each looks straight at
// its own plane.
std::vector<SShotFrame> MeasureCardShots(const CNode& node, int nLod, const SShotFrame& frame, int nPlanes);

// How far from its axis what each strip's rows show lies, of the node and what grows on it, which tells how far a card
// bent at the strip's ends squeezes them. Every triangle counts for each strip whose stretch of the branch holds one of
// its corners, for those between, and for the strips beside them whose rows it reaches into.
void MeasureStripReaches(std::vector<SShotStrip>& vStrips, const CNode& node, int nLod);

// Where the pictures of the planes lie side by side in one: the left edge of each as a share of the whole width, and 1.
std::vector<float> GetCardAtlas(const std::vector<SShotFrame>& vPlanes);

// Below its foot, each picture of the planes has a clear band as deep as the frame at its top: a texture wraps round,
// and a card's top edge blends the picture's top row with its bottom one. Of the pictures' height, the share that the
// band takes, where the card's v starts at its foot; it reaches 1 at the card's top.
float GetCardFootV(const std::vector<SShotFrame>& vPlanes);

// A card of the planes' shapes that wears their pictures side by side, for a frond that grows along the planes' y: a
// frond lays the mesh's x across its strip, from the far side, and lifts its z. It has a row of corners at each height
// that PlaceCardRows gives, where it bends with its frond, and corners down its middle at those that PlaceCardMiddles
// gives, where its stem bows with the frond's spine; where the middle bows off the line between two rows by more than
// a share of the card's half-width, with bBowRows, the card has a whole row there in place of the middle's corner. Such
// a row turns as the picture's rows about it do, and the strips beside it are single quads where the plane turns little
// about the spine, as between the picture's own rows.
// Nothing of the frond lies farther than the tolerance, in the branch's units, from where the card puts it; with none,
// the card bends at every strip and every sample of the spine. The card has the first planes alone when fewer are
// given; its stem keeps to the stem's tolerance where that is less.
SAssetMeshLod MakeCard(const std::vector<SShotFrame>& vPlanes, float fTolerance = 0.0f, size_t uiPlanes = ~size_t{0},
                       float fStemTolerance = -1.0f, bool bBowRows = true);

// The card's levels of detail for pictures whose longer side has that many pixels, each with at most the triangles
// of its budget: within as many of their pixels as c_afCardLevelPixels gives where that keeps to the budget, and else
// coarser, its rows and its stem together up to a bar of their own, with fewer planes of a crossed card down to two
// where all of them cannot keep within the bars, and past them with all its planes, down to one quad of the first
// plane; a level whose budget holds no quad draws nothing.
inline constexpr std::array<float, c_nMeshLodCount> c_afCardLevelPixels{1.0f, 4.0f, 1e6f};
std::array<SAssetMeshLod, c_nMeshLodCount> MakeCardLevels(const std::vector<SShotFrame>& vPlanes, int nLongSide,
                                                          const std::array<int, c_nMeshLodCount>& anBudgets);

// The triangles of the node and of all that grows on it, at that level of detail.
int CountTriangles(const CNode& node, int nLod);

// The heights in the pictures of the card's rows of corners, from its foot to its top: at the foot of the strips where
// a card straight across them would leave the frond farther than the tolerance, and at the foot of every strip when
// none is given.
std::vector<float> PlaceCardRows(const std::vector<SShotFrame>& vPlanes, float fTolerance = 0.0f);

// The heights in the pictures of the corners that the middle of the planes has between their rows, on the frond's
// spine, wherever the branch's own spine bows off the straight line between two of them by more than the tolerance.
std::vector<float> PlaceCardMiddles(const std::vector<SShotFrame>& vPlanes, float fTolerance = 0.0f);

// The colour map holds the materials' own colours, unlit, as their textures do: a frond lights it as the branch's
// leaves were lit, with the shading of the colour set of the largest surface (FindLargestMaterial).
struct SFrondMaps
{
    RylImage m_cColor;    // with the share of each pixel that the branch covers as alpha
    RylImage m_cNormal;   // in the picture's axes
    RylImage m_cSpecular; // with the transmission as alpha

    bool IsEmpty() const { return m_cColor.IsEmpty() || m_cNormal.IsEmpty() || m_cSpecular.IsEmpty(); }
};

class COpenGLShotMaker
{
public:
    explicit COpenGLShotMaker(CTreeWindow& window) : m_window(window) {}

    // The picture shows nothing but the node and what hangs below it. Its longer side has that many pixels, and each
    // map is the mean of that many passes. Nothing of the model or the view changes. The maps are empty when the user
    // cancels, and after a failure, which is reported.
    SFrondMaps RenderMaps(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses);
    // The pictures of several planes, side by side as GetCardAtlas places them.
    SFrondMaps RenderMaps(CNode& node, const std::vector<SShotFrame>& vPlanes, int nLongSide, int nPasses);
    // The colour map alone, as the same call would give it.
    RylImage RenderColor(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses);
    RylImage RenderColor(CNode& node, const std::vector<SShotFrame>& vPlanes, int nLongSide, int nPasses);
    // The node and what hangs below it as the tree window shows them, lit by the scene's light.
    RylImage RenderSeen(CNode& node, const SShotFrame& frame, int nLongSide, int nPasses);

    // The size of the maps, which keeps the frame's proportions; both sides are multiples of 4.
    static std::pair<int, int> GetMapSize(const SShotFrame& frame, int nLongSide);
    static std::pair<int, int> GetMapSize(const std::vector<SShotFrame>& vPlanes, int nLongSide);

    // RenderMaps takes one shot of each map of each plane, and tells the function after each: when it answers false,
    // the user has cancelled, and no more shots are taken.
    static int CountShots(const std::vector<SShotFrame>& vPlanes);
    void SetShotTaken(std::function<bool()> fnShotTaken) { m_fnShotTaken = std::move(fnShotTaken); }

private:
    // A map's colour either as the material's own (unlit) or as the window shows it.
    enum class EColor
    {
        Own,
        Seen
    };
    std::vector<RylImage> Render(CNode& node, const std::vector<SShotFrame>& vPlanes, int nLongSide, int nPasses,
                                 int nMaps, EColor eColor = EColor::Own);
    // A plane's maps in one shot, straightened along its strips when it has them.
    // The picture's rows start with the band below its foot, that deep in the branch's units.
    std::vector<RylImage> RenderPlane(const SShotFrame& plane, std::pair<int, int> size, float fBand, int nPasses,
                                      int nMaps, EColor eColor);
    std::vector<RylImage> RenderOne(const SShotFrame& frame, std::pair<int, int> size, int nPasses, int nMaps,
                                    EColor eColor);

    CTreeWindow& m_window;
    std::function<bool()> m_fnShotTaken;
};
