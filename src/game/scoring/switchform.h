#pragma once
// The player and skill selection form (object name "SwitchForm"): one modal dialog for five uses, chosen by
// AutoSessionActive (the automatic player's skill) or else SwitchFormMode (opponent skill, rename, start-up,
// switch). It lays itself out for the use, is shown through ExecModal, and leaves its outcome in the players'
// and automatic play's state (SelectedPlayerIndex, SwitchCancelled, OpponentSkill, AutoPlayerSkill, ...).
// Its controls carry their design names as object names (Option1_0 .. Option1_11, cmdOK, cmdAdd, Text1, ...).

// Prepares the form for the current use and shows it modally; returns when it has closed.
void ShowSwitchForm();
