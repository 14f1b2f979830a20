#pragma once
// The Cards and Card Back panels of the preferences window: the back previews, the predefined and custom backs,
// the colour-depth warning, and the file selector's picture preview.
class ConfigDialog;
class SelectorForm;

// The selector's picture preview of the file in its selection (a custom card back: cropped at the working
// offsets, with the hint of the axis it pans along).
void GetSelectorPic(SelectorForm& selector);

// The index notations, sorted, with the one in force selected (none when it is not among them).
void LoadCardLangConfig();
