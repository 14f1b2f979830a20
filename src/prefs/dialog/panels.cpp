#include "prefs/dialog/panels.h"

#include <QBoxLayout>
#include <QGroupBox>

#include "prefs/dialog/configform.h"

QGroupBox* AddPanelFrame(ConfigDialog& form, int panel, const char* caption, int column) {
    // A panel holds its top row, then its two columns (each ending in a stretch), then a stretch.
    QLayout* columns = form.Panel[panel]->layout()->itemAt(1)->layout();
    auto* col = static_cast<QBoxLayout*>(columns->itemAt(column)->layout());
    auto* box = new QGroupBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromUtf8(caption));
    auto* v = new QVBoxLayout(box);
    v->setSpacing(2);
    v->setContentsMargins(6, 4, 6, 4);
    col->insertWidget(col->count() - 1, box);
    return box;
}

void BuildPanels(ConfigDialog& form) {
    BuildColorsPanel(form);
    BuildCardPanels(form);
    BuildScreenPanel(form);
    BuildSoundPanels(form);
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
