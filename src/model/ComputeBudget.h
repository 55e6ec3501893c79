// What one compute may build. Counts multiply down the generators and across segments, so a document whose every
// property lies within its range can still ask for more than any machine holds. Past the budget, parents are left
// without their children and skins without their geometry, and the compute tells the user once it ends. The same goes
// for nodes that sizes and offsets at the ends of their ranges would place beyond what a float holds, for skins
// that they would stretch beyond it, and for pieces that would need more vertices than one skin may hold.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class CSkin;

class CComputeBudget
{
public:
    // What a node takes before its geometry, and a vertex with its levels of detail and batches: both on the high side,
    // so that the budget holds with the program's other needs on top.
    static constexpr int64_t c_nNodeBytes = 16 * 1024;
    static constexpr int64_t c_nVertexBytes = 400;

    // Half of the machine's memory, and never less than a gigabyte, but no more than half of what the process may hold.
    CComputeBudget();

    int64_t GetMostBytes() const { return m_nMostBytes; }
    int64_t GetMostNodes() const { return m_nMostBytes / c_nNodeBytes; }
    // For tests, which cannot fill half of the machine.
    void SetMostBytes(int64_t nBytes) { m_nMostBytes = nBytes; }

    // Outside a compute nothing is counted and every claim succeeds.
    void Begin()
    {
        m_uiRun = s_uiRuns.fetch_add(1, std::memory_order_relaxed) + 1;
        m_nBytes = 0;
        m_bExceeded = false;
        m_bOutOfReach = false;
        m_bTooLarge = false;
        m_bOutOfMemory = false;
        m_nMeshBytes = 0;
        m_nLargestMeshVertices = 0;
        m_strLargestMesh.clear();
        m_bCounting = true;
    }
    void End() { m_bCounting = false; }

    // Workers claim what they are about to build; false past the budget, and from then on until the compute ends.
    bool ClaimNodes(int64_t nCount) { return Claim(nCount * c_nNodeBytes); }
    bool ClaimVertices(int64_t nCount) { return Claim(nCount * c_nVertexBytes); }
    bool ClaimBytes(int64_t nBytes) { return Claim(nBytes); }
    // The vertices of one level of a mesh that a leaf repeats, which are also counted apart, so that a compute that
    // ran out can tell whether the meshes took most of it.
    bool ClaimMeshVertices(int64_t nCount, const std::string& strMesh);
    // Whether meshes took most of what the compute that ran out would have built. The mesh is the one with the most
    // vertices in a level, and the count is that level's.
    bool MeshesTookMost() const;
    const std::string& GetLargestMesh() const { return m_strLargestMesh; }
    int64_t GetLargestMeshVertices() const { return m_nLargestMeshVertices.load(std::memory_order_relaxed); }
    // For a request that is too large to claim piece by piece.
    void Exceed()
    {
        if (m_bCounting)
            m_bExceeded.store(true, std::memory_order_relaxed);
    }

    // A worker left out a node that would stand nowhere.
    void NoteOutOfReach() { m_bOutOfReach.store(true, std::memory_order_relaxed); }
    // Keeps a freshly built skin only if every float of it is finite, and notes one that it empties. False then.
    bool KeepWithinReach(CSkin& skin);
    bool WentOutOfReach() const { return m_bOutOfReach.load(std::memory_order_relaxed); }

    // A builder left out a piece that no skin can hold, whatever the budget, and said which.
    void NoteTooLarge() { m_bTooLarge.store(true, std::memory_order_relaxed); }
    // An allocation failed, and the compute stopped.
    void NoteOutOfMemory() { m_bOutOfMemory = true; }
    // Whether the compute that runs, or else the last one, left any part of the tree out.
    bool LeftSomethingOut() const
    {
        return WasExceeded() || WentOutOfReach() || m_bTooLarge.load(std::memory_order_relaxed) || m_bOutOfMemory;
    }

    bool StopsBuilding() const { return m_bCounting && WasExceeded(); }
    // Of the compute that runs, or else of the last one.
    bool WasExceeded() const { return m_bExceeded.load(std::memory_order_relaxed); }

private:
    bool Claim(int64_t nBytes)
    {
        if (!m_bCounting)
            return true;
        return !WasExceeded() && ClaimCounted(nBytes);
    }
    // Each worker takes what it claims from a share of the budget that it has set aside for itself, and sets aside
    // more only when that runs out: every claim on the shared count would make the workers wait on one cache line,
    // and on what lies beside it. The shares that are left when the budget runs out make it run out at most one share
    // per worker early.
    bool ClaimCounted(int64_t nBytes);

    static inline std::atomic<uint64_t> s_uiRuns = 0; // tells one compute's shares from those of any other
    uint64_t m_uiRun = 0;
    int64_t m_nMostBytes;
    std::atomic<int64_t> m_nBytes = 0;
    std::atomic<bool> m_bExceeded = false;
    std::atomic<bool> m_bOutOfReach = false;
    std::atomic<bool> m_bTooLarge = false;
    bool m_bOutOfMemory = false; // set on the main thread, once the workers have stopped
    bool m_bCounting = false;    // set and cleared on the main thread, outside the workers' part of the compute
    alignas(64) std::atomic<int64_t> m_nMeshBytes = 0; // that the workers' own counts have passed on
    std::atomic<int64_t> m_nLargestMeshVertices = 0;
    std::mutex m_largestMeshMutex;
    std::string m_strLargestMesh;
};
