// Where the program's windows open: kept on a screen, and the main window's first size grown until
// every toolbar tool shows.
#pragma once

#include <QRect>
#include <QSize>

class QMainWindow;
class QWidget;

namespace quillane {

// A stored window rectangle made to fit: no larger than the work area of the screen under its
// centre (the primary one when none is) and moved onto it. A hand-edited or damaged size would
// otherwise open a window tens of thousands of pixels wide.
QRect ClampToScreens(QRect rect);

// Moves a shown window so that its frame lies on the screen under its centre (within the work
// area, as far as it fits); a window whose centre is on no screen is centred on the primary one.
void KeepOnScreen(QWidget* window);

// How much wider and taller a main window must be before no toolbar hides tools behind its
// overflow button; an empty size when every tool already shows.
QSize ToolbarShortfall(const QMainWindow& window);

// Grows a shown main window (never beyond `area`, frame included) until every toolbar tool shows
// or the area is used up, then centres its frame on `area`.
void GrowToShowEveryTool(QMainWindow& window, const QRect& area);

}  // namespace quillane
