/*
 * Puts the program's shared state back to its starting values in one call. Each state object is
 * assigned a freshly made one, so its fields return to the defaults written in its struct, which
 * need not be zero: message.DialogResult becomes -998 again. Three parts are reset through
 * functions of their own instead. The hooks in messageHooks and the record in notBuilt are not
 * assigned here.
 */
#include "programstate.h"

#include "game/ai/autoplaystate.h"
#include "media/narrationstate.h"
#include "game/ai/helpasststate.h"
#include "game/ai/hintsstate.h"
#include "game/ai/tipdaystate.h"
#include "game/ai/oppnentstate.h"
#include "game/ai/playersidestate.h"
#include "game/backupsstate.h"
#include "game/endroundstate.h"
#include "game/gamestate.h"
#include "game/moves/mouseactstate.h"
#include "game/moves/movesstate.h"
#include "shell/random.h"
#include "game/scoring/playersstate.h"
#include "game/scoring/scoreboardstate.h"
#include "game/scoring/scoringstate.h"
#include "game/scoring/scoresheetstate.h"
#include "table/rulespanelstate.h"
#include "game/sessionstate.h"
#include "game/turnfilesstate.h"
#include "game/undostate.h"
#include "media/chatlinesstate.h"
#include "media/musicstate.h"
#include "media/mutecheckstate.h"
#include "media/soundstate.h"
#include "media/speechpanelstate.h"
#include "media/speechstate.h"
#include "online/addressesstate.h"
#include "online/commform.h"
#include "online/connectstate.h"
#include "game/onlinegamestate.h"
#include "online/forumstate.h"
#include "online/hostliststate.h"
#include "online/linkstate.h"
#include "online/locallink.h"
#include "online/onlineprefsstate.h"
#include "online/onlinesettingsstate.h"
#include "platform/pictureboxstate.h"
#include "platform/registrystate.h"
#include "prefs/cardsizestate.h"
#include "prefs/dialog/configstate.h"
#include "prefs/optionsstate.h"
#include "prefs/prefsstate.h"
#include "shell/entrystate.h"
#include "shell/errorreportstate.h"
#include "shell/fonterstate.h"
#include "shell/generalstate.h"
#include "shell/introstate.h"
#include "shell/messagestate.h"
#include "shell/monochromestate.h"
#include "shell/pointersstate.h"
#include "shell/startupstate.h"
#include "shell/traystate.h"
#include "table/backgroundstate.h"
#include "table/cards/cardbackstate.h"
#include "table/cards/carddispstate.h"
#include "table/images/animationstate.h"
#include "table/images/cardimages.h"
#include "table/layoutstate.h"
#include "table/statusbarstate.h"
#include "media/recognitionstate.h"
#include "media/speechrecstate.h"
#include "ui/mainwindowstate.h"
#include "ui/menusstate.h"
#include "game/moves/tableinputstate.h"
#include "ui/toolbarstate.h"
#include "ui/tablekeysstate.h"

// A new state object is not covered until it gets its own line here, and its header has to be
// included above.
void ResetProgramState() {
    autoPlay = {};
    narration = {};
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
    speechRec = {};
    recognition = {};
    help = {};
    tipDay = {};
    hints = {};
    intro = {};
    layout = {};
    mainForm = {};
    tableKeys = {};
    menus = {};
    message = {};
    // Only the record changes, not the window. A grey window has to be given back with
    // GoGray(false) beforehand, since afterwards that call finds WindowGreyed already false and
    // returns at once.
    monochrome = {};
    mouseAct = {};
    moves = {};
    music = {};
    muteCheck = {};
    onlineLink = {};
    connection = {};
    onlinePrefs = {};
    onlineSettings = {};
    onlineGame = {};
    // The forum: the local link and its communicator, the online window, the host list.
    ResetLocalLink();  // localLink
    ResetCommForm();   // commForm
    forum = {};
    hostList = {};
    addresses = {};
    oppnent = {};
    options = {};
    players = {};
    playerSide = {};
    // Empties the kept images and the remembered codes, so the next image request loads again. The
    // image holder and the spare timer are variables of their own in pointers.cpp and stay;
    // AssignMousePointer asks Qt, not appKind, whether an override cursor is in force, so it still
    // works after the reset.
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
    speechPanel = {};
    chatLines = {};
    statusbar = {};
    statusField = {};
    tableInput = {};
    toolbar = {};
    tray = {};
    turnfiles = {};
    undo = {};
}
