#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

class QLabel;

namespace app {

// Places the controls of a fixed dialog from their design positions in twips, at the pixel size
// of the widget's screen (1440 twips per inch at its logical DPI).
class Design_Layout {
 public:
  explicit Design_Layout(QWidget* form);
  int Px_X(double twips) const;
  int Px_Y(double twips) const;
  void Set_Client_Size(double widthTwips, double heightTwips);
  void Place(QWidget* w, double left, double top, double width, double height) const;
  QLabel* Label(const QString& name, const QString& text, double left, double top, double width,
                double height) const;

 private:
  QWidget* form_;
  double tppX_;
  double tppY_;
};

QFont Design_Font(const char* face, double points, bool bold);

}  // namespace app
