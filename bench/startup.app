\ startup.app - start-up to exit: the script is nothing but bye.
bye
