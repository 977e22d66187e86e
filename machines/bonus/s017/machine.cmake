slot_machine(NUMBER 17 FAMILY bonus BUILDS_ON 21)
