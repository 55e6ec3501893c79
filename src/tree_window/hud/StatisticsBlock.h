// The polygon counts in the upper left corner of the view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CHudCanvas;
class CTreeModel;
struct SModelStatistics;

struct SStatisticsRow
{
    std::string m_strLabel; // all three are empty in a blank row
    std::string m_strCount;
    std::string m_strUnit = {};

    bool operator==(const SStatisticsRow&) const = default;
};

struct SStatisticsBlock
{
    std::string m_strTitle;
    bool m_bPartial = false; // degradation or isolation leaves some of the tree out
    std::vector<SStatisticsRow> m_vRows;
};

// Of the selection, or of the whole tree when that is what is selected, or nothing.
SStatisticsBlock DescribeStatistics(const CTreeModel& model);
// The total of the block, for any statistics.
int64_t CountPolygons(const SModelStatistics& statistics);
void DrawStatistics(CHudCanvas& canvas, const SStatisticsBlock& block);
