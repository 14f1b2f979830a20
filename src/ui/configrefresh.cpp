/*
 * Carries out the changes chosen in the preferences window. RunConfigRefresh takes a plan of
 * actions and runs them in the plan's order through the switch in Run, which copies pending values
 * from config into prefs, game and layout and redraws what depends on them. Music and colours have
 * their own functions, which the switch calls too. The window reaches all this through
 * configHooks, so InstallConfigHooks must run before those hooks are used.
 */
#include "ui/configrefresh.h"

#include <QToolBar>

#include "game/ai/helpasst.h"
#include "game/ai/playerside.h"
#include "game/cardctrl.h"
#include "game/gamectrl.h"
#include "game/gamestate.h"
#include "game/scoring/scoreboardstate.h"
#include "game/scoring/scoresheet.h"
#include "game/scoring/scoringtypes.h"
#include "game/scoring/scoring.h"
#include "game/seats.h"
#include "game/turnfiles.h"
#include "media/recognition.h"
#include "media/music.h"
#include "media/sound.h"
#include "media/soundstate.h"
#include "media/speech.h"
#include "online/linkstate.h"
#include "online/onlineprefs.h"
#include "media/musicstate.h"
#include "platform/picturebox.h"
#include "prefs/cardsize.h"
#include "prefs/options.h"
#include "prefs/dialog/config.h"
#include "prefs/dialog/configoptions.h"
#include "prefs/prefs.h"
#include "shell/general.h"
#include "shell/message.h"
#include "shell/selectors.h"
#include "table/background.h"
#include "table/backgroundstate.h"
#include "table/cards/carddisp.h"
#include "table/cards/carddispstate.h"
#include "table/cards/handdisplay.h"
#include "table/cards/meldmat.h"
#include "table/cards/stockdisplay.h"
#include "table/images/cardimages.h"
#include "table/images/cardimagesstate.h"
#include "table/images/colorset.h"
#include "table/layout.h"
#include "table/layoutstate.h"
#include "table/panels.h"
#include "table/statusbar.h"
#include "table/tablesurface.h"
#include "ui/menus.h"
#include "ui/menusstate.h"
#include "ui/menutree.h"
#include "ui/toolbar.h"
#include "ui/toolbarstate.h"

namespace {

using enum RefreshAction;

void RepaintBox(PictureBox* box) {
    if (box) box->update();
}

// The using enum above brings action names into scope that equal the names of global functions,
// such as ShowToolbar and SetSlices. Calls to those functions need the leading :: or the name
// would mean the enumerator. The surface t may be null, so each case that uses it checks first.
void Run(RefreshAction a) {
    TableSurface* t = TableBoxes();
    switch (a) {
    case ResetDoubling:
        // With the flag down, a later Scoresheet action can give the Hollywood doubling warning
        // again.
        game.DoublingAnnounced = false;
        scoreboard.RedealUnsaved = true;
        break;
    case MoveToolbar: MoveToolBarPosition(); break;
    case ShowToolbar:
        LoadToolbarButtons();
        toolbar.ToolbarRebuild = true;
        ::ShowToolbar();
        CheckToolBarDisplay();
        break;
    case HideToolbar:
        if (t && t->Toolbar) t->Toolbar->hide();
        break;
    case ReloadToolbar:
        LoadToolbarButtons();
        toolbar.ToolbarRebuild = true;
        CheckToolBarDisplay();
        break;
    case SetSlices: ::SetSlices(); break;
    case TurnSavingOff: {
        game.PrevReturnTurn = -99;
        game.ReturnTurn = -99;
        // The cleanup runs with TurnNo at 0 and the real number is put back after it: at turn 7 it
        // sees 0, and the game goes on at 7.
        const int turn = game.TurnNo;
        game.TurnNo = 0;
        CleanupTurnBackups();
        game.TurnNo = turn;
        menus.menuReturnTurn = false;
        SetMenuVisible(QStringLiteral("menuReturnTurn"), false);
        break;
    }
    case TurnSavingOn:
        menus.menuReturnTurn = true;
        SetMenuVisible(QStringLiteral("menuReturnTurn"), true);
        break;
    case ClearStatusBar: ::ClearStatusBar(); break;
    case SortOpponent: ::SortOpponent(); break;
    case RestartRecognition:
        ResetSpeechRec();
        InitListen(2);
        break;
    case ConfirmFlags:
        prefs.ConfirmPlayActions = prefs.SRConfAct;
        prefs.ConfirmGameActions = prefs.SRConfGame;
        prefs.ConfirmDialogActions = prefs.SRConfDialog;
        break;
    case ReloadCardImages:
        // The flag is up only during this LoadCards call, so the same card size is loaded with a
        // reload asked for and later loads are not affected.
        cardimages.ReloadCardImages = true;
        LoadCards(layout.CardSize);
        cardimages.ReloadCardImages = false;
        break;
    case ApplyAltBacks: ApplyAltCardbacks(); break;
    case StorePoints:
        for (int k = 0; k < 6; ++k) PointsPreference(k) = CountValue(k);
        break;
    case RecountDeadwood:
        // The extra-card status decides which selection is counted, so PlayStatus must be current
        // when this action runs.
        game.DeadwoodValue = DeadwoodCount(game.PlayStatus == psHoldsExtra ? selNormal : selAlternative);
        game.PlayerDeadwood = PointsinPlayerHand();
        break;
    case DeadwoodFields:
        DrawButtonDown(sidHand);
        DrawButtonDown(sidDead);
        break;
    case ButtonPositions: SetButtonPositions(); break;
    case RedrawCounters: ::RedrawCounters(); break;
    case KnockLevel:
        // The level is set before the two fields that follow are drawn.
        SetKnockLevel();
        DrawButtonDown(sidDead);
        DrawButtonDown(sidKnock);
        break;
    case StoreSkill: prefs.OpponentSkill = config.PendingSkill; break;
    case SetMasterFont:
        // A font name that is not legal leaves the layout's present font in place; the font is
        // still set again.
        if (LegalFontName(prefs.MasterFontName)) layout.MasterFontName = prefs.MasterFontName;
        ::SetMasterFont();
        break;
    case StoreBackOffsets:
        prefs.CustomBackOffX = prefs.BackOffX;
        prefs.CustomBackOffY = prefs.BackOffY;
        break;
    case AllCards:
        ClearDiscard(false);
        ClearOpponent();
        ClearPlayer(false);
        ClearMeldArea(false);
        ClearDeckBox();
        // The new corner setting takes effect between clearing and drawing: the areas are cleared
        // under the old one and the discards shown under the new. The hands and melds are not
        // drawn here; they have actions of their own.
        carddisp.TrueCornersActive = prefs.TrueCorners;
        ShowDiscard();
        if (t) RepaintBox(t->DiscardArea);
        break;
    case Relayout: {
        ClearDisplay(selNormal);
        // A card size not offered keeps the size loaded.
        if (cardsize.PendingCardSize > 0) LoadCardSize(cardsize.PendingCardSize);
        // Sizes 1 to 5 go to SwitchRes and 6 or more to SwitchToResMax; 0 or less keeps the
        // present size. So a pending 3 calls SwitchRes(3). The layout is adjusted after both the
        // card and the screen size are in, and the applied values are recorded last.
        if (config.PendingScreenSize >= 6) {
            SwitchToResMax();
            RedrawDisplay();
        } else if (config.PendingScreenSize >= 1) {
            SwitchRes(config.PendingScreenSize);
        }
        AdjustTableLayout();
        CheckResizeOK();
        RedrawDisplay();
        config.AppliedScreenSize = config.PendingScreenSize;
        if (cardsize.PendingCardSize > 0) config.AppliedCardSize = cardsize.PendingCardSize;
        break;
    }
    case PlayerHand:
        SortPlayer(selNormal);
        AdjustPlayerDisplay();
        ShowPlayer(true);
        ShowButtons(1);
        ShowButtons(2);
        break;
    case OpponentHand:
        // Face up needs all three: the preference on, no online game, and the remaining cards not
        // shown. It is set before ShowOpponent, and CardBacks reads it as well.
        game.OppFaceUp = prefs.ShowOpponent && !onlineLink.OnlineGame && !prefs.ShowRemaining;
        ShowOpponent(true);
        break;
    case CardBacks:
        LoadCustomCard();
        ShowOpponent(true);
        ShowDeckBack(0);
        if (game.DiscardTop >= 1) {
            // The top discard is drawn again unless it is highlighted and one of the conditions in
            // brackets holds. With the highlight on, a knocker other than SeatPlayer,
            // ColorOppMelds off, 2 melds and the opponent face down, hidden is false and the card
            // is drawn. An empty pile is skipped.
            const bool hidden = carddisp.DiscardHilite[1] &&
                                (game.Knocker == SeatPlayer || prefs.ColorOppMelds || game.MeldCount == 0 ||
                                 game.OppFaceUp);
            if (!hidden) PutImageDiscard(game.DiscardPile[game.DiscardTop], 1);
        }
        break;
    case SkillMasts: CheckScoremasts(); break;
    case Melds:
        ShowButtons(3);
        if (game.MeldCount > 0) ShowAllMelds(selAlternative);
        break;
    case MeldArea:
        CheckMeldOverlaps();
        ShowButtons(3);
        ClearMeldArea(true);
        ShowAllMelds(selAlternative);
        break;
    case Scoresheet:
        // The type is worked out from the two scoring preferences first, so the redraw and the
        // doubling check come after it.
        prefs.ScoringType = ScoringTypeOf(prefs.HollywoodScoring, prefs.SeriesScoring);
        RedrawScoresheet(selNormal);
        if (HollywoodDouble() && !game.DoublingAnnounced) WarnHollyDouble();
        if (game.RoundNo != 1) ShowGameCounters();
        break;
    case ScoreMasts: CheckScoremasts(); break;
    case StatusBar: RedrawStatusBar(false); break;
    case Music: ApplyMusicRefresh(); break;
    case Colors: ApplyNewColors(); break;
    case MatEffect:
        // The names cross here: MatEffect clears TableEffectLoaded, while the TableEffect action
        // clears MainEffectLoaded. Each flag is cleared before its check runs.
        background.TableEffectLoaded = false;
        CheckTableEffect();
        break;
    case TableEffect:
        background.MainEffectLoaded = false;
        CheckMainEffect(selNormal, -1, -1);
        if (t) RepaintBox(t->Surface);
        break;
    case PointsInHand: ShowPointsInHand(); break;
    case Borders3D:
        if (t) {
            Effect3D(*t->Table, true, false);
            Effect3D(*t->picScoresheet, false, false);
            Effect3D(*t->picRules, false, false);
            Effect3D(*t->picBanner[0], true, false);
            Effect3D(*t->picBanner[1], true, false);
        }
        break;
    case ShowRules: ::ShowRules(); break;
    case SpeakOn: SpeakOut(0, QStringLiteral("I will speak")); break;
    case SpeakOff: {
        const int mode = SpeechMode();
        // Mode 2 holds only for this last sentence; afterwards the mode that SpeechMode() gave is
        // put back.
        speech.CurrentSpeechSettings.SpeechModeType = 2;
        SpeakOut(0, QStringLiteral("I will be silent"));
        speech.CurrentSpeechSettings.SpeechModeType = mode;
        break;
    }
    case SoundFiles:
        for (int k = 0; k < 11; ++k) SoundPreference(k) = config.PendingSounds[k];
        break;
    case TookDiscard: game.TookDiscard = FinalDiscardRule(); break;
    case TextBackColors: SetTextBackColors(); break;
    case QuickDisplay: prefs.QuickDisplayActive = prefs.QuickDisplay; break;
    case ToolbarButtons:
        CheckSoundButts();
        CheckOnlineButtons();
        CheckMuteButtons();
        break;
    case OwnRuleMask: prefs.OwnRuleMask = OnlinePrefsEncode(); break;
    // Repaints like ApplyNewColors, but writes no colour preferences and leaves HeldColors alone.
    case RedisplayHeldColors:
        DrawButtonDown(sidKnock);
        RedisplayColors();
        break;
    case RestartHeldMusic:
        StopMusic();
        // Starts the held track, not prefs.MusicFile, and stays silent when music is off.
        if (prefs.MusicEnabled) StartMusic(config.HeldNowPlaying);
        break;
    }
}

}  // namespace

// The new file and play method are stored before anything starts, even when music is off. With
// music on but no file chosen, the user is told and MusicEnabled is turned off. The returns leave
// only the lambda.
void ApplyMusicRefresh() {
    Guard("Options:ApplyMusicRefresh", [] {
        if (config.PendingMusicFile != prefs.MusicFile) {
            prefs.MusicFile = config.PendingMusicFile;
            StopMusic();
        }
        prefs.MusicPlayMethod = config.PendingMusicPlayMethod;
        if (!prefs.MusicEnabled) {
            StopMusic();
            return;
        }
        if (prefs.MusicFile.isEmpty()) {
            SoundBell();
            ShowMessage(QStringLiteral("You haven't defined your music file!"), 1, QStringLiteral("OK"), QString(),
                        QString(), QString(), 1, QStringLiteral("Cannot Start Music"));
            prefs.MusicEnabled = false;
            return;
        }
        // A track already playing is left alone, so applying unrelated options does not start it
        // over.
        if (music.NowPlaying.isEmpty()) StartMusic(prefs.MusicFile);
    });
}

void ApplyNewColors() {
    Guard("Options:ApplyNewColors", [] {
        // The held copy is updated too, so it matches the colours just written to the preferences.
        config.HeldColors = config.WorkingColors;
        WriteColorPrefs(config.WorkingColors);
        DrawButtonDown(sidKnock);
        RedisplayColors();
    });
}

void RunConfigRefresh(const std::vector<RefreshAction>& plan) {
    // Each action gets its own Guard, labelled with the action's name. Nothing is sorted or
    // merged: an action listed twice runs twice, and an empty plan does nothing.
    for (RefreshAction a : plan) Guard("Options:ApplyConfigRefresh", [&] { Run(a); }, RefreshActionName(a));
}

void InstallConfigHooks() {
    configHooks.showHelp = [](int topic) { ShowHelp(topic); };
    configHooks.switchScoresOK = SwitchScoresOK;
    // The scoremasts are checked together with the game menu, so the window needs only one call
    // for both.
    configHooks.checkGameMenu = [] {
        CheckGameMenu();
        CheckScoremasts();
    };
    configHooks.runRefresh = RunConfigRefresh;
}
