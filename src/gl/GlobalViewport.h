// The part of the drawable in which display systems draw. Viewport, scissor and pick positions are relative to it.
#pragma once

// SetViewportRect has an effect only while both enable values are non-zero.
void SetGlobalViewport(int x, int y, int nWidth, int nHeight, int nEnableWidth, int nEnableHeight);
void GetGlobalViewport(int& x, int& y, int& nWidth, int& nHeight);

// Sets OpenGL's viewport and scissor box.
void SetViewportRect(int x, int y, int nWidth, int nHeight);

void ToGlobalViewport(int x, int y, int& nGlobalX, int& nGlobalY);
