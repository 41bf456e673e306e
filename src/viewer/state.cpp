// state.cpp - the viewer's state record.
#include "viewer/state.h"

#include "platform/files.h"

ViewerState::~ViewerState() {
    // A run that ended inside a tag word's viewer run left the outer
    // documents with it.
    if (fd_in) stream_close(fd_in);
    for (Stream* s : outer_docs)
        if (s) stream_close(s);
}
