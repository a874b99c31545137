#pragma once
// The main window's hidden panel commands with their dialogs and messages: 32784 (F4) the page
// download, 32786 the glyph exchange, 32812 the ping address.
#include "download/PageDownload.h"

#include <cstddef>

class QWidget;

// The page range is the main window's; the dialog of the range writes it on OK.
void RunPageDownloadCommand(int& startPage, int& endPage, QWidget* parent,
                            const PanelCommandOptions& options = {});
// `chars`: the main window's character table of `size` bytes.
void RunGlyphExchangeCommand(const char* chars, size_t size, const PanelCommandOptions& options = {});
// Dialog 168 without a parent window.
void RunPingSetCommand(int& pingAddress);
