#pragma once
// The panel's display in pixels: every element's position and size lies within it.
inline constexpr int kPanelWidth = 192;
inline constexpr int kPanelHeight = 64;
