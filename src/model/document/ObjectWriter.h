// Turns one scene object into its XML element.
#pragma once

class RylPropertyContainer;
class RylXMLInterface;

struct SWriteOptions
{
    bool m_bTemplate = false; // only generators and links, without what ties them to their model
    int m_nLevelOffset = 0;   // added to a generator's level
    bool m_bWithAssets = false;
};

// The cursor stands on the root, and stays there. An object that documents do not store writes nothing.
void SerializeObject(RylPropertyContainer& object, RylXMLInterface& xml, const SWriteOptions& options = {});
