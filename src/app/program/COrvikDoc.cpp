/*
 * Turns a quit request into the application's quit state, provided an application exists.
 */
#include "app/program/COrvikDoc.h"

#include "app/program/COrvikApp.h"

bool COrvikDoc::RequestQuit(bool quit) {
    if (quit && GetApp() != nullptr)
        GetApp()->SetAppState(APP_STATE_QUIT);
    return true;
}
