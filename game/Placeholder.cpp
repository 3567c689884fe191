// The game library; its code lands folder by folder.
