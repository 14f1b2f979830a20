#include "programstate.h"

#include "game/ai/autoplay.h"
#include "game/ai/helpasst.h"
#include "game/ai/hints.h"
#include "game/ai/oppnent.h"
#include "game/ai/playerside.h"
#include "game/backups.h"
#include "game/endround.h"
#include "game/gamestate.h"
#include "game/moves/mouseact.h"
#include "game/moves/moves.h"
#include "game/random.h"
#include "game/scoring/players.h"
#include "game/scoring/scoreboard.h"
#include "game/scoring/scoring.h"
#include "game/scoring/scoresheet.h"
#include "game/rulespanel.h"
#include "game/session.h"
#include "game/turnfiles.h"
#include "game/undo.h"
#include "media/music.h"
#include "media/mutecheck.h"
#include "media/sound.h"
#include "media/speech.h"
#include "online/link.h"
#include "platform/picturebox.h"
#include "platform/registry.h"
#include "prefs/cardsize.h"
#include "prefs/dialog/config.h"
#include "prefs/options.h"
#include "prefs/prefs.h"
#include "shell/entry.h"
#include "shell/errorreport.h"
#include "shell/fonter.h"
#include "shell/general.h"
#include "shell/intro.h"
#include "shell/message.h"
#include "shell/monochrome.h"
#include "shell/notbuilt.h"
#include "shell/pointers.h"
#include "shell/startup.h"
#include "shell/tray.h"
#include "table/background.h"
#include "table/cards/cardback.h"
#include "table/cards/carddisp.h"
#include "table/images/animation.h"
#include "table/images/cardimages.h"
#include "table/layout.h"
#include "table/statusbar.h"
#include "ui/mainwindow.h"
#include "ui/menus.h"
#include "ui/tableinput.h"
#include "ui/toolbar.h"

void ResetProgramState() {
    autoPlay = {};
    background = {};
    backups = {};
    cardBack = {};
    carddisp = {};
    cardimages = {};
    MakeCards = {};
    cardsize = {};
    config = {};
    endround = {};
    floatCard = {};
    fonter = {};
    game = {};
    general = {};
    heard = {};
    help = {};
    hints = {};
    intro = {};
    layout = {};
    mainForm = {};
    menus = {};
    message = {};
    monochrome = {};
    mouseAct = {};
    moves = {};
    music = {};
    muteCheck = {};
    notBuilt = {};
    onlineLink = {};
    oppnent = {};
    options = {};
    players = {};
    playerSide = {};
    pointers = {};
    picturePreload = {};
    prefs = {};
    ResetRandom();  // randomState
    registry = {};
    reporter = {};
    scoreboard = {};
    scoring = {};
    scoresheet = {};
    rulesPanel = {};
    session = {};
    shell = {};
    startup = {};
    sound = {};
    speech = {};
    statusbar = {};
    statusField = {};
    tableInput = {};
    toolbar = {};
    tray = {};
    turnfiles = {};
    undo = {};
}
