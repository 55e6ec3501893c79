// Times a program's first frame from outside, by watching the screen of a virtual X server that keeps its pixels in a
// file (Xvfb -fbdir). It starts the program itself, so that the clock starts with it, and reads the screen every few
// milliseconds until the region where the tree appears looks as it does once the program has settled.
//
// usage: quercoria_first_frame SCREEN --settle OUT.png -- PROGRAM [ARGUMENTS...]
//          runs the program until its screen has stayed the same for a few seconds and saves that screen
//        quercoria_first_frame SCREEN --blank BLANK.png --settled SETTLED.png [--grab OUT.png] -- PROGRAM [...]
//          prints the milliseconds from starting the program until the screen shows the settled tree
//
// SCREEN is the server's file (Xvfb_screen0 in the folder that -fbdir names). The tree's region is where the settled
// screen of the program without a document (BLANK) differs from the settled screen with the tree (SETTLED): the largest
// connected patch of such pixels, which is the tree in its view rather than the panels that list its parts. The first
// frame is the first screen on which nearly all of that patch matches the settled screen.

#include <QImage>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto c_tFramePoll = 5ms;       // how often the first frame is looked for
constexpr auto c_tSettlePoll = 50ms;     // how often a settling screen is looked at
constexpr auto c_tSettled = 3s;          // a screen this long unchanged has settled
constexpr auto c_tGiveUp = 60s;          // the longest that a run may take
constexpr auto c_tStopGrace = 5s;        // how long a program may take to end before it is killed
constexpr int c_nChannelTolerance = 12;  // per colour channel, for a pixel to match
constexpr double c_fMatchedShare = 0.9;  // of the tree's region, for the tree to be there
constexpr size_t c_uiLeastRegion = 1000; // pixels read; fewer mean that the tree never showed
constexpr size_t c_uiSampleStride = 4;   // of the region's pixels, each fourth is read, to keep off the program's cores

// The fields of the XWD header that Xvfb writes ahead of its pixels, each a big-endian 32-bit word.
enum EXwdField : int
{
    HeaderSize = 0,
    FileVersion = 1,
    Width = 4,
    Height = 5,
    ByteOrder = 7,
    BitsPerPixel = 11,
    BytesPerLine = 12,
    ColourCount = 19,
    FieldCount = 25,
};
constexpr uint32_t c_uiXwdVersion = 7;
constexpr uint32_t c_uiLeastSignificantFirst = 0;
constexpr size_t c_uiXwdColourSize = 12;

// The screen of the server, mapped from its file: what the server draws is there at once.
class CScreenFile
{
public:
    static std::optional<CScreenFile> Open(const char* pszPath, std::string& strError);
    CScreenFile(CScreenFile&& other) noexcept;
    CScreenFile& operator=(CScreenFile&&) = delete;
    ~CScreenFile();

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // 0x??RRGGBB, of which the top byte means nothing.
    uint32_t GetPixel(int nX, int nY) const
    {
        uint32_t uiPixel;
        std::memcpy(&uiPixel, m_pPixels + size_t(nY) * m_uiBytesPerLine + size_t(nX) * 4, 4);
        return uiPixel;
    }
    QImage Grab() const;

private:
    CScreenFile() = default;

    void* m_pMapped = MAP_FAILED;
    size_t m_uiMappedSize = 0;
    const unsigned char* m_pPixels = nullptr;
    size_t m_uiBytesPerLine = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

std::optional<CScreenFile> CScreenFile::Open(const char* pszPath, std::string& strError)
{
    const int nFile = open(pszPath, O_RDONLY);
    struct stat status = {};
    if (nFile < 0 || fstat(nFile, &status) != 0)
    {
        strError = std::string("cannot open the screen ") + pszPath + ": " + std::strerror(errno);
        if (nFile >= 0)
            close(nFile);
        return std::nullopt;
    }
    CScreenFile screen;
    screen.m_uiMappedSize = size_t(status.st_size);
    screen.m_pMapped = mmap(nullptr, screen.m_uiMappedSize, PROT_READ, MAP_SHARED, nFile, 0);
    close(nFile);
    if (screen.m_pMapped == MAP_FAILED || screen.m_uiMappedSize < FieldCount * 4)
    {
        strError = std::string("cannot read the screen ") + pszPath;
        return std::nullopt;
    }

    const auto* pBytes = static_cast<const unsigned char*>(screen.m_pMapped);
    const auto field = [pBytes](EXwdField eField) {
        const unsigned char* p = pBytes + size_t(eField) * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    screen.m_nWidth = int(field(Width));
    screen.m_nHeight = int(field(Height));
    screen.m_uiBytesPerLine = field(BytesPerLine);
    const size_t uiPixelsAt = size_t(field(HeaderSize)) + size_t(field(ColourCount)) * c_uiXwdColourSize;
    screen.m_pPixels = pBytes + uiPixelsAt;
    if (field(FileVersion) != c_uiXwdVersion || field(BitsPerPixel) != 32 ||
        field(ByteOrder) != c_uiLeastSignificantFirst || screen.m_uiBytesPerLine < size_t(screen.m_nWidth) * 4 ||
        uiPixelsAt + screen.m_uiBytesPerLine * size_t(screen.m_nHeight) > screen.m_uiMappedSize)
    {
        strError = std::string(pszPath) + " is not the screen of a 24-bit Xvfb";
        return std::nullopt;
    }
    return screen;
}

CScreenFile::CScreenFile(CScreenFile&& other) noexcept
    : m_pMapped(other.m_pMapped), m_uiMappedSize(other.m_uiMappedSize), m_pPixels(other.m_pPixels),
      m_uiBytesPerLine(other.m_uiBytesPerLine), m_nWidth(other.m_nWidth), m_nHeight(other.m_nHeight)
{
    other.m_pMapped = MAP_FAILED;
}

CScreenFile::~CScreenFile()
{
    if (m_pMapped != MAP_FAILED)
        munmap(m_pMapped, m_uiMappedSize);
}

QImage CScreenFile::Grab() const
{
    QImage image(m_nWidth, m_nHeight, QImage::Format_RGB32);
    for (int nY = 0; nY < m_nHeight; ++nY)
    {
        auto* pLine = reinterpret_cast<uint32_t*>(image.scanLine(nY));
        for (int nX = 0; nX < m_nWidth; ++nX)
            pLine[nX] = 0xff000000u | GetPixel(nX, nY);
    }
    return image;
}

bool Matches(uint32_t uiA, uint32_t uiB)
{
    for (int nShift = 0; nShift < 24; nShift += 8)
        if (std::abs(int(uiA >> nShift & 0xff) - int(uiB >> nShift & 0xff)) > c_nChannelTolerance)
            return false;
    return true;
}

uint32_t PixelOf(const QImage& image, int nX, int nY)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(nY))[nX] & 0xffffffu;
}

struct SRegionPixel
{
    int m_nX;
    int m_nY;
    uint32_t m_uiSettled;
};

// The pixels where the two screens differ within the bounds of the largest 8-connected patch of such pixels, each
// fourth of them.
std::vector<SRegionPixel> FindTreeRegion(const QImage& blank, const QImage& settled)
{
    const int nWidth = settled.width(), nHeight = settled.height();
    std::vector<char> vDiffers(size_t(nWidth) * nHeight);
    for (int nY = 0; nY < nHeight; ++nY)
        for (int nX = 0; nX < nWidth; ++nX)
            vDiffers[size_t(nY) * nWidth + nX] = !Matches(PixelOf(blank, nX, nY), PixelOf(settled, nX, nY));

    std::vector<char> vSeen(vDiffers.size());
    std::vector<size_t> vStack;
    size_t uiLargest = 0;
    int anBounds[4] = {}; // left, top, right, bottom of the largest patch
    for (size_t uiStart = 0; uiStart < vDiffers.size(); ++uiStart)
    {
        if (!vDiffers[uiStart] || vSeen[uiStart])
            continue;
        size_t uiSize = 0;
        int anPatch[4] = {nWidth, nHeight, -1, -1};
        vSeen[uiStart] = 1;
        vStack.assign(1, uiStart);
        while (!vStack.empty())
        {
            const size_t uiAt = vStack.back();
            vStack.pop_back();
            ++uiSize;
            const int nX = int(uiAt % nWidth), nY = int(uiAt / nWidth);
            anPatch[0] = std::min(anPatch[0], nX);
            anPatch[1] = std::min(anPatch[1], nY);
            anPatch[2] = std::max(anPatch[2], nX);
            anPatch[3] = std::max(anPatch[3], nY);
            for (int nDy = -1; nDy <= 1; ++nDy)
                for (int nDx = -1; nDx <= 1; ++nDx)
                {
                    const int nNx = nX + nDx, nNy = nY + nDy;
                    if (nNx < 0 || nNy < 0 || nNx >= nWidth || nNy >= nHeight)
                        continue;
                    const size_t uiNext = size_t(nNy) * nWidth + nNx;
                    if (vDiffers[uiNext] && !vSeen[uiNext])
                    {
                        vSeen[uiNext] = 1;
                        vStack.push_back(uiNext);
                    }
                }
        }
        if (uiSize > uiLargest)
        {
            uiLargest = uiSize;
            std::copy(anPatch, anPatch + 4, anBounds);
        }
    }

    std::vector<SRegionPixel> vRegion;
    size_t uiDiffering = 0;
    for (int nY = anBounds[1]; uiLargest && nY <= anBounds[3]; ++nY)
        for (int nX = anBounds[0]; nX <= anBounds[2]; ++nX)
            if (vDiffers[size_t(nY) * nWidth + nX] && uiDiffering++ % c_uiSampleStride == 0)
                vRegion.push_back({nX, nY, PixelOf(settled, nX, nY)});
    return vRegion;
}

bool ShowsTree(const CScreenFile& screen, const std::vector<SRegionPixel>& vRegion)
{
    size_t uiMatched = 0;
    for (const SRegionPixel& pixel : vRegion)
        uiMatched += Matches(screen.GetPixel(pixel.m_nX, pixel.m_nY), pixel.m_uiSettled);
    return double(uiMatched) >= c_fMatchedShare * double(vRegion.size());
}

// The program, started by us and stopped when we are done with it, or when we end in any way.
class CProgram
{
public:
    explicit CProgram(char** argv)
    {
        m_nId = fork();
        if (m_nId != 0)
            return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int nNull = open("/dev/null", O_WRONLY);
        dup2(nNull, STDOUT_FILENO);
        dup2(nNull, STDERR_FILENO);
        execvp(argv[0], argv);
        _exit(127);
    }
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;
    ~CProgram() { Stop(); }

    bool Started() const { return m_nId > 0; }
    bool HasEnded()
    {
        if (m_nId > 0 && waitpid(m_nId, nullptr, WNOHANG) == m_nId)
            m_nId = 0;
        return m_nId <= 0;
    }
    void Stop()
    {
        if (HasEnded())
            return;
        kill(m_nId, SIGTERM);
        for (const auto tUntil = Clock::now() + c_tStopGrace; Clock::now() < tUntil; std::this_thread::sleep_for(10ms))
            if (HasEnded())
                return;
        kill(m_nId, SIGKILL);
        waitpid(m_nId, nullptr, 0);
        m_nId = 0;
    }

private:
    pid_t m_nId = 0;
};

int Fail(const std::string& strMessage)
{
    std::fprintf(stderr, "quercoria_first_frame: %s\n", strMessage.c_str());
    return 1;
}

// Until the screen has changed from what it showed at the start and then stayed the same for a while.
int Settle(const CScreenFile& screen, char** argv, const char* pszOut)
{
    const QImage start = screen.Grab();
    QImage last = start;
    auto tLastChange = Clock::now();
    CProgram program(argv);
    for (const auto tGiveUp = Clock::now() + c_tGiveUp; Clock::now() < tGiveUp;)
    {
        std::this_thread::sleep_for(c_tSettlePoll);
        if (!program.Started() || program.HasEnded())
            return Fail(std::string(argv[0]) + " ended before its screen settled");
        QImage now = screen.Grab();
        if (now != last)
        {
            last = std::move(now);
            tLastChange = Clock::now();
        }
        else if (last != start && Clock::now() - tLastChange >= c_tSettled)
            return last.save(pszOut) ? 0 : Fail(std::string("cannot write ") + pszOut);
    }
    return Fail("the screen did not settle");
}

int TimeFirstFrame(const CScreenFile& screen, char** argv, const QImage& blank, const QImage& settled,
                   const char* pszGrab)
{
    if (blank.size() != settled.size() || settled.width() != screen.GetWidth() ||
        settled.height() != screen.GetHeight())
        return Fail("the settled screens and this screen are not of one size");
    const std::vector<SRegionPixel> vRegion =
        FindTreeRegion(blank.convertToFormat(QImage::Format_RGB32), settled.convertToFormat(QImage::Format_RGB32));
    if (vRegion.size() < c_uiLeastRegion)
        return Fail("the settled screen hardly differs from the blank one: the tree never showed");
    if (ShowsTree(screen, vRegion))
        return Fail("the screen shows the tree before the program has started");

    const auto tStart = Clock::now();
    CProgram program(argv);
    for (const auto tGiveUp = tStart + c_tGiveUp; Clock::now() < tGiveUp; std::this_thread::sleep_for(c_tFramePoll))
    {
        if (ShowsTree(screen, vRegion))
        {
            const auto tFrame = Clock::now();
            if (pszGrab && !screen.Grab().save(pszGrab))
                return Fail(std::string("cannot write ") + pszGrab);
            std::printf("%lld\n", static_cast<long long>(
                                      std::chrono::duration_cast<std::chrono::milliseconds>(tFrame - tStart).count()));
            return 0;
        }
        if (!program.Started() || program.HasEnded())
            return Fail(std::string(argv[0]) + " ended before the tree showed");
    }
    return Fail("the tree did not show within a minute");
}
} // namespace

int main(int argc, char* argv[])
{
    const char* pszSettleOut = nullptr;
    const char* pszBlank = nullptr;
    const char* pszSettled = nullptr;
    const char* pszGrab = nullptr;
    int nProgram = 2;
    for (; nProgram + 1 < argc && std::strcmp(argv[nProgram], "--") != 0; nProgram += 2)
    {
        const std::string strOption = argv[nProgram];
        const char* pszValue = argv[nProgram + 1];
        if (strOption == "--settle")
            pszSettleOut = pszValue;
        else if (strOption == "--blank")
            pszBlank = pszValue;
        else if (strOption == "--settled")
            pszSettled = pszValue;
        else if (strOption == "--grab")
            pszGrab = pszValue;
        else
            break;
    }
    if (argc < 2 || nProgram + 1 >= argc || std::strcmp(argv[nProgram], "--") != 0 ||
        !pszSettleOut == !(pszBlank && pszSettled))
    {
        std::fprintf(stderr,
                     "usage: %s SCREEN --settle OUT.png -- PROGRAM [ARGUMENTS...]\n"
                     "       %s SCREEN --blank BLANK.png --settled SETTLED.png [--grab OUT.png] -- PROGRAM\n",
                     argv[0], argv[0]);
        return 2;
    }

    std::string strError;
    const std::optional<CScreenFile> screen = CScreenFile::Open(argv[1], strError);
    if (!screen)
        return Fail(strError);
    char** ppProgram = argv + nProgram + 1;
    if (pszSettleOut)
        return Settle(*screen, ppProgram, pszSettleOut);

    const QImage blank(pszBlank), settled(pszSettled);
    if (blank.isNull() || settled.isNull())
        return Fail("cannot read the settled screens");
    return TimeFirstFrame(*screen, ppProgram, blank, settled, pszGrab);
}
