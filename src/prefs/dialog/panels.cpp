/*
 * Lays out the bare skeleton of a preferences page, finds its parts again by position, and passes
 * loading, activation and closing on to the panels concerned. AddPanelPage fixes the order
 * PanelTop and PanelColumn rely on: item 0 is the top row, item 1 the pair of columns. Their casts
 * are unchecked, so that order must change in all three together.
 */
#include "prefs/dialog/panels.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QStackedWidget>

#include "prefs/dialog/configform.h"

QWidget* AddPanelPage(QStackedWidget* stack) {
    auto* panel = new QWidget(stack);
    // Counted before addWidget, so the first page is Panel_0.
    panel->setObjectName(QStringLiteral("Panel_%1").arg(stack->count()));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 4, 4, 4);
    v->addLayout(new QVBoxLayout);
    auto* cols = new QHBoxLayout;
    cols->addLayout(new QVBoxLayout, 1);
    cols->addLayout(new QVBoxLayout, 1);
    v->addLayout(cols);
    v->addStretch(1);
    stack->addWidget(panel);
    return panel;
}

QVBoxLayout* PanelTop(ConfigDialog& form, int panel) {
    return static_cast<QVBoxLayout*>(form.Panel[panel]->layout()->itemAt(0)->layout());
}

QVBoxLayout* PanelColumn(ConfigDialog& form, int panel, int column) {
    QLayout* columns = form.Panel[panel]->layout()->itemAt(1)->layout();
    return static_cast<QVBoxLayout*>(columns->itemAt(column)->layout());
}

QGroupBox* AddPanelFrame(ConfigDialog& form, int panel, const char* caption, int column) {
    QVBoxLayout* col = PanelColumn(form, panel, column);
    auto* box = new QGroupBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromUtf8(caption));
    auto* v = new QVBoxLayout(box);
    v->setSpacing(2);
    v->setContentsMargins(6, 4, 6, 4);
    // Goes in before the column's last item, keeping a closing stretch last; in an empty column
    // the index is -1, which Qt takes as append.
    col->insertWidget(col->count() - 1, box);
    return box;
}

void LoadPanels() {
    LoadCardPanels();
    LoadScreenPanel();
    LoadSoundPanels();
}

void ActivatePanels() {
    ActivateColorsPanel();
    ActivateCardPanels();
}

void EndPreviews(bool applied) {
    EndColorPreview(applied);
    EndSoundPreviews(applied);
}
