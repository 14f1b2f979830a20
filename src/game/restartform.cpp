/*
 * Builds a small modal dialog from a view, in one of two layouts, and hands back the text picked
 * in its combo box.
 */
#include "game/restartform.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "ui/mainwindow.h"

QString ExecRestartForm(const RestartView& v) {
    QDialog form(MainWindow());
    form.setWindowTitle(v.Caption);
    // Sizes and positions are written in twips, 15 to the pixel, so this form is 195 by 102
    // pixels.
    form.setFixedSize(2925 / 15, 1530 / 15);
    auto* label1 = new QLabel(v.Label1, &form);
    label1->setGeometry(60 / 15, 360 / 15, 1335 / 15, 255 / 15);
    label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* combo = new QComboBox(&form);
    combo->setGeometry(1440 / 15, 300 / 15, 675 / 15, 315 / 15);
    combo->addItems(v.Choices);
    auto* label2 = new QLabel(QStringLiteral("Turn data not found!"), &form);
    label2->setGeometry(60 / 15, 360 / 15, 2715 / 15, 255 / 15);
    label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* ok = new QPushButton(QStringLiteral("OK"), &form);
    ok->setGeometry(1020 / 15, 960 / 15, 795 / 15, 375 / 15);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &form);
    cancel->setGeometry(1980 / 15, 960 / 15, 855 / 15, 375 / 15);
    // Both labels lie on the same row, so just one may show: with NotFound set, the message
    // replaces the choice label, the list and OK, and Cancel is the one button left.
    label2->setVisible(v.NotFound);
    for (QWidget* w : std::initializer_list<QWidget*>{label1, combo, ok}) w->setVisible(!v.NotFound);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    return form.exec() == QDialog::Accepted ? combo->currentText() : QString();
}
