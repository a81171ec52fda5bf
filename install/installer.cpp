// The installer: configuration and window, file copying, the Program Manager link.
