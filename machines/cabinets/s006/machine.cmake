slot_machine(NUMBER 6 FAMILY cabinets)
