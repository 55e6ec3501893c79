// The help page of the tree window lists the properties of each group (see HelpPage.h). The window's property table
// needs no window: it is built here on a container of its own.
#include "framework/object/RylPropertyContainer.h"
#include "support/framework/TestApp.h"
#include "support/model/HelpPage.h"
#include "tree_window/WindowProperties.h"

namespace
{
class HelpPages : public CAppTest
{
};

class CWindowSettings : public RylPropertyContainer
{
public:
    std::string GetClassName() const override { return "Window"; }
};
} // namespace

// The page lists the properties that the property bar shows, as the window decides.
TEST_F(HelpPages, EachGroupOfTheTreeWindowListsItsProperties)
{
    CWindowSettings container;
    const CWindowProperties properties(container);
    CheckHelpPage("window", "Window properties",
                  DescribeGroups(container, nullptr,
                                 [&](const RylProperty& property) { return properties.IsShown(&property); }));
}
