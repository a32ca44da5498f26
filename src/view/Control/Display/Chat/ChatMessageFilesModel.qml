import Parlovox

// The files of a message as a model, for the grid that shows several of them.
ChatMessageContentProxy {
    filterType: ChatMessageContentProxy.FilterContentType.File
}
