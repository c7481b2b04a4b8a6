/*
 * Turns design positions in twips into pixels for fixed-size dialogs, and creates their labels and
 * fonts. The constructor takes the scale from the form's screen once, so a layout object does not
 * follow a later change of screen or DPI.
 */
#include "app/qt/design_layout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "core/types.h"

namespace app {

Design_Layout::Design_Layout(QWidget* form) : form_(form) {
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  // At 96 DPI this gives 15 twips per pixel, so a width of 5730 becomes 382 pixels.
  tppX_ = 1440.0 / screen->logicalDotsPerInchX();
  tppY_ = 1440.0 / screen->logicalDotsPerInchY();
}

int Design_Layout::Px_X(double twips) const {
  return core::Round_Half_Even(twips / tppX_);
}
int Design_Layout::Px_Y(double twips) const {
  return core::Round_Half_Even(twips / tppY_);
}

void Design_Layout::Set_Client_Size(double widthTwips, double heightTwips) {
  form_->setFixedSize(Px_X(widthTwips), Px_Y(heightTwips));
}

void Design_Layout::Place(QWidget* w, double left, double top, double width, double height) const {
  // Position and size are rounded separately, so a right edge can land a pixel away from the
  // rounded sum of left and width.
  w->setGeometry(Px_X(left), Px_Y(top), Px_X(width), Px_Y(height));
}

QLabel* Design_Layout::Label(const QString& name, const QString& text, double left, double top,
                             double width, double height) const {
  auto* label = new QLabel(form_);
  label->setTextFormat(Qt::PlainText);  // the meter's own texts are shown as they came
  label->setText(text);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, left, top, width, height);
  return label;
}

QFont Design_Font(const char* face, double points, bool bold) {
  QFont font(QString::fromLatin1(face));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace app
