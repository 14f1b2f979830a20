#pragma once
// The preferences window opened over the real main window, with clicks and keys as the user gives them.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

#include "media/soundstate.h"
#include "media/speechstate.h"
#include "prefs/dialog/configform.h"
#include "prefs/dialog/configoptions.h"
#include "prefs/dialog/selector.h"
#include "shell/generalstate.h"
#include "prefs/cardsize.h"
#include "prefs/options.h"
#include "windowfixture.h"
#include "media/speech.h"
#include "support/modal.h"

inline QString Q(const char* text) { return QString::fromUtf8(text); }

class ConfigWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        SetTreeEquivs();
        // A machine with sound, music and a speech engine, so every panel part shows.
        sound.WavePresent = true;
        general.MidiPresent = true;
        speech.EnginePresent[0] = true;
        speech.SpeechRecReady = true;
        speech.CurrentSpeechSettings.SpeechModeType = 2;
    }
    // Opens the window by the Preferences command and runs the body on it; a window the body leaves open is
    // closed as by its close box.
    void Open(const std::function<void(ConfigDialog&)>& body) {
        fx::WithModal([] { ClickmenuConfigure(); }, [&](QDialog& d) { body(static_cast<ConfigDialog&>(d)); });
        SetModalResponder([](QDialog&) {});
    }
    // The same, with the file selector's body for each selector the window opens.
    void OpenWithSelector(const std::function<void(ConfigDialog&)>& body,
                          const std::function<void(SelectorForm&)>& selector) {
        fx::WithModal([] { ClickmenuConfigure(); }, [&](QDialog& d) {
            if (auto* s = dynamic_cast<SelectorForm*>(&d)) {
                selector(*s);
            } else {
                body(static_cast<ConfigDialog&>(d));
            }
        });
        SetModalResponder([](QDialog&) {});
    }
    static void ClickOn(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
    }
    // Chooses a tree node by a click on its row (its group opened first, as the user does).
    static void ChooseNode(ConfigDialog& d, int node) {
        int n = 0;
        QTreeWidgetItem* item = nullptr;
        for (int t = 0; t < d.TreeView1->topLevelItemCount() && !item; ++t) {
            QTreeWidgetItem* top = d.TreeView1->topLevelItem(t);
            if (++n == node) item = top;
            for (int c = 0; c < top->childCount() && !item; ++c)
                if (++n == node) item = top->child(c);
        }
        ASSERT_NE(item, nullptr) << node;
        if (item->parent() && !item->parent()->isExpanded()) item->parent()->setExpanded(true);
        d.TreeView1->scrollToItem(item);
        const QRect r = d.TreeView1->visualItemRect(item);
        QTest::mouseClick(d.TreeView1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    // Shows panel p through the tree (or the section buttons when the tree is hidden).
    static void ShowPanel(ConfigDialog& d, int p) {
        if (d.TreeView1->isVisible()) ChooseNode(d, config.PanelTreeNode[p]);
        else ClickOn(d.Option2[p]);
    }
    static QString Current(ConfigDialog& d) { return d.labprefhead->text(); }
};
