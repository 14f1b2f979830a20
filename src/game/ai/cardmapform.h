#pragma once
// The card distribution window (object name "CardDist", caption "Rev Orari Card Distribution"): where every card
// lies as far as the player can know, one three-letter code per card in a grid of the four suits by fourteen
// values, each in its colour. Its controls: the column heads "Label1", the row heads "Label2", the grid
// "Picture1", "Command2" ("Legend") and "Command1" ("Done").

// Builds the window afresh from the state of the moment and shows it modally.
void ShowCardDistribution();
