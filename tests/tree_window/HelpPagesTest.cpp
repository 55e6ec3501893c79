// The help page of the tree window lists the properties of each group (see HelpPage.h).
#include "support/model/HelpPage.h"
#include "support/tree_window/WindowFixture.h"

namespace
{
using HelpPages = CTreeWindowTest;
} // namespace

// The page lists the properties that the property bar shows, as the window decides.
TEST_F(HelpPages, EachGroupOfTheTreeWindowListsItsProperties)
{
    CheckHelpPage("window", "Window properties", DescribeGroups(m_window, nullptr, ShownBy(m_window)));
}
