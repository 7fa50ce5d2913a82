#pragma once

#include <QIcon>

// The 36 pictures shared by the toolbar and the context menu, by index;
// an empty icon for an index outside 0 to 35.
QIcon ImageList1(int index);
