/*
 * Defines the one TableInputState object that the program shares.
 */
#include "ui/tableinput.h"

TableInputState tableInput;

