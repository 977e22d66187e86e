slot_machine(NUMBER 7 FAMILY cabinets)
