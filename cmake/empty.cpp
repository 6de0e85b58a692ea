// Stands in for a folder with no sources yet.
