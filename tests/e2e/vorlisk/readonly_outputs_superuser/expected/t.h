/* Expected header holds only the word old, with no address defines. */
old
