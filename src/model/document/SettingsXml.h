// The sections of a model document that hold no object. The cursor stands on the root, and stays there.
#pragma once

class CTreeModel;
class RylXMLInterface;

// The triangle count and the collision shapes, for programs other than this one. Nothing reads them back.
void SaveStatistics(RylXMLInterface& xml, const CTreeModel& model);
void SaveCoreCollisionObjects(RylXMLInterface& xml, const CTreeModel& model);

// The ambient-occlusion, collision-generation, draw and unwrap settings. A missing section changes nothing.
void WriteSettings(RylXMLInterface& xml, const CTreeModel& model);
void ReadSettings(RylXMLInterface& xml, CTreeModel& model);
