// A window, one folder down, that scales by the zoom itself.
const int k = Zoom::instance().largest();
