/* Expected Windows header holds only the word old, with no defines. */
old
