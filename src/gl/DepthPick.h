// Finds the object seen at one pixel by watching the depth there while the scene is drawn: the last object that
// changes it is the nearest. The bound framebuffer must not be multisampled.
#pragma once

class RylDisplayObject;

// Forgets the picked object and starts to watch a window pixel.
void BeginDepthPick(int x, int y);

// Called after each object is drawn. True when that object changed the depth, which makes it the picked one.
bool UpdateDepthPick(RylDisplayObject* pObject);

void ClearDepthPick();
RylDisplayObject* GetDepthPickObject();
float GetDepthPickDepth();

// Switches off all six user clip planes.
void DisableClipPlanes();
